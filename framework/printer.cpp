/*
 * Prepares the printer with the user's help and sends text to it, breaking lines that exceed the
 * set width. prepare_printer runs first: it shows the steps, waits for Enter with the printer
 * ready, and sets the line width and column that lprint then works from. PrintState carries these
 * between calls, together with the failure and cancel flags the caller checks. A failed write sets
 * printer_failed without stopping the caller, and end_print_job closes the job.
 */
#include "framework/printer.h"

#include <algorithm>
#include <cstring>

#include "framework/menu.h"
#include "framework/screen.h"

namespace vk {

bool printer_ready(Runtime& rt) {
    // Compared for equality, so a status with any further bit set also counts as not ready.
    return rt.machine.printer.status() == 0x90;
}

namespace {
// The first line end (CR or LF) in text from `from` on, or its size.
std::size_t next_line_end(std::string_view text, std::size_t from) {
    const char* start = text.data() + from;
    const std::size_t n = text.size() - from;
    const void* lf = std::memchr(start, '\n', n);
    const std::size_t lf_at =
        lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : n;
    // Searched only up to the LF, so a CR further on costs nothing. In "AB\r\nC" the LF is at 3
    // and the CR at 2, and 2 is returned.
    const void* cr = std::memchr(start, '\r', lf_at);
    const std::size_t cr_at =
        cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - start) : lf_at;
    return from + cr_at;
}
}  // namespace

void lprint(Runtime& rt, PrintState& ps, std::string_view text) {
    // Most text has no line longer than the width: it goes out as it is, and only the
    // column count is followed. A longer line is broken after its last allowed character.
    const bool breaking = ps.line_width > 0;
    std::string out;
    std::size_t copied = 0;  // text before this has been copied to out
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = next_line_end(text, i);
        // The characters from i to end stand on one line.
        std::size_t run = end - i;
        // With width 80, column 75 and a run of 10, 5 characters go out, a line end follows and
        // the other 5 start a new line. A run that ends exactly at the width is not broken. When
        // the column is already at the width, room is 0 and the line end comes first.
        while (breaking && run > 0 && ps.column + static_cast<int>(run) > ps.line_width) {
            const auto room = static_cast<std::size_t>(std::max(ps.line_width - ps.column, 0));
            i += room;
            run -= room;
            if (out.empty()) out.reserve(text.size() + 16);
            out.append(text.substr(copied, i - copied));
            out += "\r\n";
            copied = i;
            ps.column = 0;
        }
        ps.column += static_cast<int>(run);
        i = end;
        if (i < text.size()) {
            ps.column = 0;  // the CR or LF itself
            ++i;
        }
    }
    show_screen(rt);
    bool written = false;
    // Both tests are needed: a break before the very first character leaves copied at 0 but has
    // already put a line end in out.
    if (copied == 0 && out.empty()) {
        written = rt.machine.printer.write(text);
    } else {
        out.append(text.substr(copied));
        written = rt.machine.printer.write(out);
    }
    // Never cleared here, so one failure among many writes is still seen at the end; feed_lines
    // and prepare_printer reset it.
    if (!written) ps.printer_failed = true;
}

void lprint_fitting_lines(Runtime& rt, PrintState& ps, std::string& lines) {
    show_screen(rt);
    if (!rt.machine.printer.write_block(lines)) ps.printer_failed = true;
    ps.column = 0;
}

void lprint_line(Runtime& rt, PrintState& ps, std::string_view text) {
    std::string line(text);
    // Joined to the text first, so that both go to the printer in one write.
    line += "\r\n";
    lprint(rt, ps, line);
}

void feed_lines(Runtime& rt, PrintState& ps, int line_feed_count) {
    // Tested once for the whole feed. When ready, an earlier failure is forgotten, so the flag
    // then tells about this feed.
    if (!printer_ready(rt)) {
        ps.printer_failed = true;
        return;
    }
    ps.printer_failed = false;
    for (int i = 0; i < line_feed_count; ++i) lprint(rt, ps, "\r\n");
}

void form_feed(Runtime& rt, PrintState& ps) {
    lprint(rt, ps, "\f");
    // lprint counted the form feed as a printed character; the new page starts at column 0.
    ps.column = 0;
}

void end_print_job(Runtime& rt, PrintState& ps) {
    show_screen(rt);
    if (!rt.machine.printer.end_job()) ps.printer_failed = true;
}

namespace {
void draw_preparation(Runtime& rt, std::string_view title, PrepareStyle style) {
    Console& con = rt.console;
    const ColorSet& c = rt.colors;
    con.color(c.c4, c.c5);
    con.cls();
    if (style == PrepareStyle::kUtilities) {
        draw_title(rt, blanks(26) + fit(title, 27) + blanks(27));
    } else {
        // The title is not fitted here, so it must have 18 characters to fill the 80 columns: 31 +
        // 18 + 31.
        draw_title(rt, blanks(31) + std::string(title) + blanks(31));
    }
    draw_frame(rt);
    con.print_at(25, 1, blanks(27) + "Depress Escape Key to Exit" + blanks(27), c.c1, c.c2);
    static constexpr std::string_view kSteps[] = {"Set Printer Top of Form",
                                                  "Select or Turn Printer Online",
                                                  "Depress Enter Key to Continue"};
    for (int i = 0; i < 3; ++i) {
        // Rows 3, 5 and 7; printer_offline relies on the second step standing in row 5, column 7.
        const int row = 3 + 2 * i;
        con.print_at(row, 3, " " + std::to_string(i + 1) + " ", c.c3, c.c5);
        con.print_at(row, 7, kSteps[i], c.c4, c.c5);
    }
    con.print_at(22, 4, "   Depress ALT L to execute     ", c.c1, c.c2);
    con.print_at(23, 4, "   Line Feeds before Printing.  ", c.c1, c.c2);
}

void printer_offline(Runtime& rt) {
    // Draws the second step again over itself, with 16 added to its foreground colour.
    rt.console.print_at(5, 7, "Select or Turn Printer Online", rt.colors.c4 + 16, rt.colors.c5);
    error_tone(rt);
}
}  // namespace

void prepare_printer(Runtime& rt, PrintState& ps, std::string_view title, PrepareStyle style,
                     int line_feed_count) {
    draw_preparation(rt, title, style);
    bool tone = true;
    for (;;) {
        const Key k = read_menu_key(rt, tone);
        // A false tone holds for one read only, the one after ALT L or after a failed Enter.
        tone = true;
        if (k.is_scan(scan::kAltL)) {
            feed_lines(rt, ps, line_feed_count);
            end_print_job(rt, ps);
            // Tested after end_print_job, so a failure in the feed or at the job's end is reported
            // alike.
            if (ps.printer_failed) printer_offline(rt);
            tone = false;
        } else if (k.is_char(ascii::kEnter)) {
            if (!printer_ready(rt)) {
                printer_offline(rt);
                tone = false;
                continue;
            }
            // Clears what an earlier ALT L may have left, and starts lprint's count at the
            // beginning of a line.
            ps.printer_failed = false;
            ps.line_width = 80;
            ps.column = 0;
            rt.console.color(rt.colors.c4, rt.colors.c5);
            rt.console.cls();
            rt.console.print_at(1, 1,
                                blanks(14) + message_text("Generating Print Lines") + blanks(14),
                                rt.colors.c1 + 16, rt.colors.c2);
            prompt_tone(rt);
            return;
        } else if (k.is_char(ascii::kEsc)) {
            ps.print_cancelled = true;
            return;
        }
    }
}

}  // namespace vk
