/*
 * Gathers report text in memory and passes it to the printer in blocks, and builds headings and
 * page breaks from such lines. Pending text goes out when the block is full, at a form feed, on
 * flush or on destruction, so a failure mark can appear well after the line that caused it.
 */
#include "activitylog/reports/report_printer.h"

#include "framework/screen.h"

namespace vk::activitylog {

namespace {
// Lines gather up to about this many bytes before they go to the printer in one write.
constexpr std::size_t kPrintBlockBytes = 16384;
constexpr int kPageLines = 62;
const std::string kRuler = "   12345678901234";

std::string page_number_text(int page) {
    std::string n = std::to_string(page);
    if (n.size() < 3) n.insert(0, 3 - n.size(), ' ');
    return n;
}
}  // namespace

ReportPrinter::~ReportPrinter() {
    flush();
}

void ReportPrinter::text(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kPrintBlockBytes) flush();
}

void ReportPrinter::line(std::string_view text) {
    pending_ += text;
    pending_ += "\r\n";
    if (pending_.size() >= kPrintBlockBytes) flush();
}

void ReportPrinter::form_feed() {
    pending_ += '\f';
    flush();
    // Reset after the flush, so that the column is 0 whatever the printing of the pending text
    // left in it.
    ps_.column = 0;
}

void ReportPrinter::flush() {
    if (pending_.empty()) return;
    lprint(rt_, ps_, pending_);
    pending_.clear();
}

void print_first_heading(ReportPrinter& out, const ReportPage& page, const HeadingFilter& filter) {
    out.line(kSeparatorLine);
    out.line(" " + page.date + blanks(12) + fit(page.title, kTitleWidth) + "           PAGE   1");
    out.line();
    out.line("   " + fit(filter.filter_text, 19) + blanks(7) + filter.from_date + " THRU " +
             filter.thru_date);
    out.line(kSeparatorLine);
    out.line(filter.ruler ? kRuler : std::string());
}

void print_rate_table_heading(ReportPrinter& out, const ReportPage& page) {
    out.line(kSeparatorLine);
    out.line();
    out.line(" " + page.date + blanks(12) + fit(page.title, kTitleWidth) + "           PAGE   1");
    out.line();
    out.line(kSeparatorLine);
    out.line();
}

void count_line(ReportPrinter& out, ReportPage& page) {
    ++page.line_count;
    if (page.page < 2 || page.line_count < kPageLines) return;
    for (int i = 0; i < 4; ++i) out.line();
    out.line(" " + page.date + blanks(11) + fit(page.title, kTitleWidth) + "            PAGE " +
             page_number_text(page.page));
    out.line();
    ++page.page;
    // The heading line and the empty line after it are the 2 already counted, so 60 more counted
    // lines reach 62; with the six lines printed here that makes 66 from break to break.
    page.line_count = 2;
}

void print_counted(ReportPrinter& out, ReportPage& page, std::string_view text) {
    out.line(text);
    count_line(out, page);
}

}  // namespace vk::activitylog
