#include "framework/report.h"

#include "framework/text.h"
#include "platform/devices.h"

namespace vk {

const std::string kSeparatorLine = " " + std::string(78, '=');

std::string report_date(const DateTime& t) {
    const std::string d = dos_date(t);
    return d.substr(0, 6) + d.substr(8, 2);
}

namespace {
// Lines gather up to about this many bytes before a buffered report sends them.
constexpr std::size_t kReportBlockBytes = 16384;
}  // namespace

void report_line(Report& r, std::string_view text) {
    if (!r.buffered) {
        lprint_line(r.rt, r.ps, text);
        return;
    }
    r.pending += text;
    r.pending += "\r\n";
    if (r.pending.size() >= kReportBlockBytes) report_flush(r);
}

void report_flush(Report& r) {
    if (r.pending.empty()) return;
    lprint(r.rt, r.ps, r.pending);
    r.pending.clear();
}

void report_form_feed(Report& r) {
    report_flush(r);
    form_feed(r.rt, r.ps);
}

void report_separator(Report& r) {
    report_line(r, kSeparatorLine);
}

std::string dated_heading(Report& r, int gap, std::string_view tail) {
    return " " + report_date(r.rt.machine.clock.now()) + blanks(gap) + r.title + std::string(tail);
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
