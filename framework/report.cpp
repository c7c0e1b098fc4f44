#include "framework/report.h"

#include <algorithm>
#include <charconv>

#include "framework/text.h"
#include "platform/devices.h"

namespace vk {

const std::string kSeparatorLine = " " + std::string(78, '=');

std::string report_date(const DateTime& t) {
    if (t.month < 0 || t.day < 0 || t.year < 0) {
        const std::string d = dos_date(t);
        return d.substr(0, 6) + d.substr(8, 2);
    }
    // Every continued page prints it: the digits put in place, as the DOS date has them.
    auto two = [](int v, char* at) {
        at[0] = static_cast<char>('0' + v % 100 / 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    std::string d = "00-00-00";
    two(t.month, d.data());
    two(t.day, d.data() + 3);
    two(t.year, d.data() + 6);
    return d;
}

void reserve_report_block(Report& r) {
    r.pending.reserve(kReportBlockBytes + 256);
}

// A line too long for the printer's width, broken where lprint would break it: after the
// last character that fits, then after every full width, so that the block still goes out
// as lines that fit. A line that holds a line end of its own is left to lprint.
void break_long_line(Report& r, std::size_t column) {
    const std::string_view built = std::string_view(r.pending).substr(r.line_start);
    // Each a single search: from page 10,000 on every continued heading passes here.
    if (built.find('\r') != std::string_view::npos || built.find('\n') != std::string_view::npos) {
        r.pending_fits = false;
        return;
    }
    // The line ends go in where the line is, no copy of it made.
    const auto width = static_cast<std::size_t>(r.ps.line_width);
    std::size_t at = r.line_start;
    std::size_t left = built.size();
    while (left > 0 && column + left > width) {
        const std::size_t room = width > column ? width - column : 0;
        r.pending.insert(at + room, "\r\n");
        at += room + 2;
        left -= room;
        column = 0;
    }
}

void report_line(Report& r, std::string_view text) {
    begin_report_line(r) += text;
    end_report_line(r);
}

void report_flush(Report& r) {
    if (r.pending.empty()) return;
    if (r.pending_fits) {
        lprint_fitting_lines(r.rt, r.ps, r.pending);
    } else {
        lprint(r.rt, r.ps, r.pending);
    }
    r.pending.clear();
    r.line_start = 0;
    r.pending_fits = true;
}

void report_form_feed(Report& r) {
    report_flush(r);
    form_feed(r.rt, r.ps);
}

void report_separator(Report& r) {
    report_line(r, kSeparatorLine);
}

namespace {
// A heading line's start added to out: a blank, today's date, `gap` blanks, the title.
void append_dated_heading(std::string& out, Report& r, int gap) {
    out += ' ';
    out += report_date(r.rt.machine.clock.now());
    out.append(static_cast<std::size_t>(std::max(gap, 0)), ' ');
    out += r.title;
}

// A continued page's heading added to out; every page of a long report prints one, so it
// is put together where it goes.
void append_continued_page_heading(std::string& out, Report& r) {
    append_dated_heading(out, r, 11);
    out += "            PAGE ";
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, r.page);
    (void)ec;  // an int always fits
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < 3) out.append(3 - length, ' ');
    out.append(digits, length);
}
}  // namespace

std::string dated_heading(Report& r, int gap, std::string_view tail) {
    std::string line;
    line.reserve(9 + static_cast<std::size_t>(std::max(gap, 0)) + r.title.size() + tail.size());
    append_dated_heading(line, r, gap);
    line += tail;
    return line;
}

std::string first_page_heading(Report& r) {
    return dated_heading(r, 12, "           PAGE   1");
}

std::string continued_page_heading(Report& r) {
    std::string line;
    append_continued_page_heading(line, r);
    return line;
}

void start_continued_page(Report& r) {
    for (int i = 0; i < 4; ++i) report_line(r);
    append_continued_page_heading(begin_report_line(r), r);
    end_report_line(r);
    report_line(r);
    ++r.page;
    r.line_count = 2;
}

void report_counted_line(Report& r, std::string_view text) {
    report_line(r, text);
    count_line(r);
}

void end_page(Report& r) {
    report_flush(r);
    form_feed(r.rt, r.ps);
    ++r.page;
    r.line_count = 0;
}

}  // namespace vk
