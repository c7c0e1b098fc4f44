#pragma once
// Printer preparation and printing with errors caught: a failed print step sets
// printer_failed and printing goes on with the next. Report pages: framework/report.h.
#include <string>
#include <string_view>

#include "framework/runtime.h"

namespace vk {

struct PrintState {
    bool printer_failed = false;
    bool print_cancelled = false;
    int line_width = 0;  // 0: no line breaking; 80 after a successful preparation
    int column = 0;      // characters since the last line end
};

// True when LPT1 reports exactly 90h (not busy, selected, no error, paper present).
bool printer_ready(Runtime& rt);
// Prints text (no line end) with errors caught; breaks lines after line_width characters.
void lprint(Runtime& rt, PrintState& ps, std::string_view text);
// Prints text followed by CR LF.
void lprint_line(Runtime& rt, PrintState& ps, std::string_view text = {});
// Prints whole lines, each ended by CR LF, that the caller knows to fit the line width
// (the first from the current column on): they go out as they are, with no look for line
// ends, and the next character starts a line. The printer may take the bytes of lines
// instead of copying them: afterwards lines holds nothing the caller needs.
void lprint_fitting_lines(Runtime& rt, PrintState& ps, std::string& lines);
// line_feed_count empty lines when the printer is ready; else printer_failed.
void feed_lines(Runtime& rt, PrintState& ps, int line_feed_count);
// Character 12.
void form_feed(Runtime& rt, PrintState& ps);
// Ends a print job (a piped printer runs its command now). A job that fails at its end
// (the command fails, the printer file cannot be completed) sets printer_failed, so the
// caller reacts to the job that failed.
void end_print_job(Runtime& rt, PrintState& ps);

// The preparation screen's two forms of heading.
enum class PrepareStyle {
    kUtilities,    // 26 blanks, a 27-character title, 27 blanks; then "Generating Print Lines"
    kActivityLog,  // 31 blanks, "BILLING RATE TABLE", 31 blanks
};
// The modal preparation screen; returns with print_cancelled set (ESC) or with the
// printer tested ready and the line width set to 80.
void prepare_printer(Runtime& rt, PrintState& ps, std::string_view title, PrepareStyle style,
                     int line_feed_count);

}  // namespace vk
