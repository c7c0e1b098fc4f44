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

namespace {
// Lines gather up to about this many bytes before a buffered report sends them: few
// writes for a long report, and little memory.
constexpr std::size_t kReportBlockBytes = 1 << 20;
}  // namespace

std::string& begin_report_line(Report& r) {
    if (r.pending.capacity() < kReportBlockBytes && r.buffered) {
        r.pending.reserve(kReportBlockBytes + 256);
    }
    r.line_start = r.pending.size();
    return r.pending;
}

namespace {
// A line too long for the printer's width, broken where lprint would break it: after the
// last character that fits, then after every full width, so that the block still goes out
// as lines that fit. A line that holds a line end of its own is left to lprint.
void break_long_line(Report& r, std::size_t column) {
    const std::string_view built = std::string_view(r.pending).substr(r.line_start);
    if (built.find_first_of("\r\n") != std::string_view::npos) {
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
}  // namespace

void end_report_line(Report& r) {
    const std::size_t length = r.pending.size() - r.line_start;
    // The first line of a block starts where the printer's column stands; the others at 0.
    const std::size_t column = r.line_start == 0 ? static_cast<std::size_t>(r.ps.column) : 0;
    if (r.ps.line_width > 0 && column + length > static_cast<std::size_t>(r.ps.line_width)) {
        break_long_line(r, column);
    }
    r.pending += "\r\n";
    if (!r.buffered || r.pending.size() >= kReportBlockBytes) report_flush(r);
}

void end_counted_report_line(Report& r) {
    end_report_line(r);
    count_line(r);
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

void count_line(Report& r) {
    ++r.line_count;
    if (r.page < 2 || r.line_count < kLinesPerPage) return;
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
