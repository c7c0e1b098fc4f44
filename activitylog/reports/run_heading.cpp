/*
 * Prints the opening heading through the shared Report and then sets its page state.
 * start_report_body belongs after the column heads, because it overwrites whatever line count was
 * there before.
 */
#include "activitylog/reports/run_heading.h"

#include "framework/screen.h"

namespace vk::activitylog {

namespace {
const std::string kRuler = "   12345678901234";
}  // namespace

void print_run_heading(Report& r, const HeadingFilter& filter) {
    // Stored back in r, so the title line is built at its fixed width.
    r.title = fit(r.title, kReportTitleWidth);
    report_separator(r);
    report_line(r, first_page_heading(r));
    report_line(r);
    report_line(r, "   " + fit(filter.filter_text, 19) + blanks(7) + filter.from_date + " THRU " +
                       filter.thru_date);
    report_separator(r);
    report_line(r, filter.ruler ? kRuler : std::string());
}

void start_report_body(Report& r) {
    r.page = 2;
    r.line_count = kBodyStartLineCount;
}

}  // namespace vk::activitylog
