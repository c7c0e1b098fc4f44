#pragma once
// The printed page of the activity log program's reports: the first-page heading, the
// count of printed lines and the page break, over a printer output that gathers lines and
// sends them a block at a time. A printer error is caught: it marks the output failed and
// printing goes on, and the run looks at the mark after each step.
#include <string>
#include <string_view>

#include "framework/printer.h"
#include "framework/runtime.h"

namespace vk::activitylog {

class ReportPrinter {
  public:
    ReportPrinter(Runtime& rt, PrintState& ps) : rt_(rt), ps_(ps) {}
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;
    ~ReportPrinter();

    void text(std::string_view text);
    void line(std::string_view text = {});
    // Character 12; sent at once with what is pending.
    void form_feed();
    // Sends what is pending.
    void flush();
    bool failed() const { return ps_.printer_failed; }

  private:
    Runtime& rt_;
    PrintState& ps_;
    std::string pending_;
};

inline constexpr int kTitleWidth = 39;
// The line count a report's body starts from once its column heads are printed.
inline constexpr int kBodyStartLineCount = 9;

struct ReportPage {
    std::string title;  // 39 characters
    std::string date;   // MM-DD-YY
    int page = 2;       // the number the next page will carry
    int line_count = 0;
};

// What the first-page heading shows below its title line.
struct HeadingFilter {
    // The filter field, two blanks and the short match mode text when the filter is
    // active; otherwise empty.
    std::string filter_text;
    std::string from_date, thru_date;
    bool ruler = false;  // the identification ruler under the separator
};

// The first-page heading of a run's report: separator, date, title and "PAGE   1", the
// filter and date range, separator, and the ruler or an empty line. The caller sets the
// page state for its body afterwards.
void print_first_heading(ReportPrinter& out, const ReportPage& page, const HeadingFilter& filter);
// The rate table printout's first-page heading: no filter line, an empty line after the
// first separator and never a ruler.
void print_rate_table_heading(ReportPrinter& out, const ReportPage& page);
// Counts one printed line; from the second page on, the 62nd line of a page starts a
// new one: four empty lines, the page's heading line, an empty line. No form feed goes
// between pages: the reports are printed on continuous paper.
void count_line(ReportPrinter& out, ReportPage& page);
// Prints a line and counts it.
void print_counted(ReportPrinter& out, ReportPage& page, std::string_view text = {});

}  // namespace vk::activitylog
