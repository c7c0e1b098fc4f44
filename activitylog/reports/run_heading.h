#pragma once
// The first-page heading of a run's reports (the deletion or detail report and the two
// summaries), printed on the shared page model.
#include <string>

#include "framework/report.h"

namespace vk::activitylog {

// The line count a report's body starts from once its column heads are printed.
inline constexpr int kBodyStartLineCount = 9;

// What the heading shows below its title line.
struct HeadingFilter {
    // The filter field, two blanks and the short match mode text when the filter is
    // active; otherwise empty.
    std::string filter_text;
    std::string from_date, thru_date;
    bool ruler = false;  // the identification ruler under the second separator
};

// Separator, date, title (r.title) and "PAGE   1", an empty line, the filter and date
// range, separator, and the ruler or an empty line.
void print_run_heading(Report& r, const HeadingFilter& filter);
// After the column heads: the next page is page 2, the count starts at 9.
void start_report_body(Report& r);

}  // namespace vk::activitylog
