#pragma once
// The page model every printed report shares; the utilities end pages with a form feed,
// the activity log relies on continuous paper and prints a continued heading instead.
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/printer.h"
#include "framework/runtime.h"

namespace vk {

inline constexpr int kReportWidth = 80;
// A counted page holds this many lines before the next page's heading.
inline constexpr int kLinesPerPage = 62;
// Width of the title the activity log program's headings carry.
inline constexpr int kReportTitleWidth = 39;

// A blank and 78 "=".
extern const std::string kSeparatorLine;
// The date of a heading: MM-DD-YY.
std::string report_date(const DateTime& t);

struct Report {
    Report(Runtime& runtime, PrintState& print_state) : rt(runtime), ps(print_state) {}

    Runtime& rt;
    PrintState& ps;
    // The title the headings print (continued headings repeat it).
    std::string title;
    // The number the next page will carry, and the lines counted on the current page.
    int page = 1;
    int line_count = 0;
    // A long report gathers its lines and sends them a block at a time (report_flush),
    // one printer write per block instead of per line; a printer error then shows in
    // print.printer_failed once the block is sent.
    bool buffered = false;
    std::string pending;
    // Where the line being built starts in `pending`, and whether every line gathered
    // fits the printer's line width, so that the block needs no breaking.
    std::size_t line_start = 0;
    bool pending_fits = true;
};

// Lines gather up to about this many bytes before a buffered report sends them: few
// writes for a long report, and little memory. A larger block costs the host more to
// take in a write of a long report than it saves in writes.
inline constexpr std::size_t kReportBlockBytes = std::size_t{1} << 19;

// Sends the lines a buffered report has gathered; nothing for an unbuffered one.
void report_flush(Report& r);

// The rare turns of the line path below, out of its way: the block's room made, a line
// too long for the printer's width broken, a new page started.
void reserve_report_block(Report& r);
void break_long_line(Report& r, std::size_t column);
void start_continued_page(Report& r);

// One report line ended by CR LF; not counted.
void report_line(Report& r, std::string_view text = {});
// A line built in place: begin_report_line gives the string to add the line's text to
// (no line end in it), end_report_line ends it with CR LF, as report_line would. Both
// run for every line of a long report, so they are inline, their rare turns not.
inline std::string& begin_report_line(Report& r) {
    if (r.buffered && r.pending.capacity() < kReportBlockBytes) reserve_report_block(r);
    r.line_start = r.pending.size();
    return r.pending;
}
inline void end_report_line(Report& r) {
    const std::size_t length = r.pending.size() - r.line_start;
    // The first line of a block starts where the printer's column stands; the others at 0.
    const std::size_t column = r.line_start == 0 ? static_cast<std::size_t>(r.ps.column) : 0;
    if (r.ps.line_width > 0 && column + length > static_cast<std::size_t>(r.ps.line_width)) {
        break_long_line(r, column);
    }
    r.pending.push_back('\r');
    r.pending.push_back('\n');
    if (!r.buffered || r.pending.size() >= kReportBlockBytes) report_flush(r);
}
void report_separator(Report& r);
// A heading line: a blank, today's date, `gap` blanks, the title, then `tail`.
std::string dated_heading(Report& r, int gap, std::string_view tail = {});

// The activity log program's heading lines: the first page's (page number 1 at its end)
// and a continued page's (the page number in three positions).
std::string first_page_heading(Report& r);
std::string continued_page_heading(Report& r);

// Adds one to the line count; from the second page on, a count of kLinesPerPage starts a
// new page: four empty lines, the continued heading, an empty line; the page number goes
// up by one and the count restarts at 2.
inline void count_line(Report& r) {
    ++r.line_count;
    if (r.page >= 2 && r.line_count >= kLinesPerPage) start_continued_page(r);
}
// end_report_line, then count_line.
inline void end_counted_report_line(Report& r) {
    end_report_line(r);
    count_line(r);
}
// report_line, then count_line.
void report_counted_line(Report& r, std::string_view text = {});

// The form feed that ends a page; the next page starts with its count at 0.
void end_page(Report& r);

// The form feed that ends a counted report, sent at once with what is gathered.
void report_form_feed(Report& r);

}  // namespace vk
