#include "framework/report.h"

#include <algorithm>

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
    const std::string line(built);
    const auto width = static_cast<std::size_t>(r.ps.line_width);
    r.pending.resize(r.line_start);
    std::size_t at = 0;
    while (at < line.size() && column + (line.size() - at) > width) {
        const std::size_t room = width > column ? width - column : 0;
        r.pending.append(line, at, room);
        r.pending += "\r\n";
        at += room;
        column = 0;
    }
    r.pending.append(line, at);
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

std::string dated_heading(Report& r, int gap, std::string_view tail) {
    std::string line;
    line.reserve(9 + static_cast<std::size_t>(std::max(gap, 0)) + r.title.size() + tail.size());
    line += ' ';
    line += report_date(r.rt.machine.clock.now());
    line.append(static_cast<std::size_t>(std::max(gap, 0)), ' ');
    line += r.title;
    line += tail;
    return line;
}

std::string first_page_heading(Report& r) {
    return dated_heading(r, 12, "           PAGE   1");
}

std::string continued_page_heading(Report& r) {
    std::string number = std::to_string(r.page);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    return dated_heading(r, 11, "            PAGE " + number);
}

void start_continued_page(Report& r) {
    for (int i = 0; i < 4; ++i) report_line(r);
    report_line(r, continued_page_heading(r));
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
