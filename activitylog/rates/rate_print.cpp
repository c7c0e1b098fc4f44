#include "activitylog/rates/rate_print.h"

#include "framework/printer.h"
#include "framework/report.h"

namespace vk::activitylog {

namespace {

constexpr std::string_view kTitle = "          BILLING RATE TABLE           ";
const std::string kRowSeparator = "   " + std::string(30, '-');

// The first page's heading: with an empty line after its first rule and without the
// filter line of the usage reports.
void print_heading(Report& r) {
    report_separator(r);
    report_line(r);
    report_line(r, first_page_heading(r));
    report_line(r);
    report_separator(r);
    report_line(r);
    report_line(r, "   M S   RATE  FILTER");
    report_line(r, "   M M  12345678901234  RATE/HOUR");
    report_line(r, kRowSeparator);
    r.page = 2;
    r.line_count = 9;
}

}  // namespace

bool print_rate_table(ActivityLogState& st) {
    Runtime& rt = st.rt;
    // Neither the dimmer nor a run may take the screen while the print-out is made.
    st.busy = true;
    PrintState ps;
    prepare_printer(rt, ps, "BILLING RATE TABLE", PrepareStyle::kActivityLog,
                    st.setup.line_feed_count);
    if (ps.print_cancelled) {
        st.busy = false;
        return false;
    }
    Report report(rt, ps);
    report.title = std::string(kTitle);
    print_heading(report);
    for (const std::string& row : st.rates.rows) {
        if (ps.printer_failed) break;
        if (row == blank_rate_row()) continue;
        const std::string code = row_code(row);
        report_counted_line(report, "   " + code.substr(0, 1) + " " + code.substr(1, 1) + "  " +
                                        row_filter(row) + "  " + row_rate(row));
        report_counted_line(report, kRowSeparator);
    }
    form_feed(rt, ps);
    end_print_job(rt, ps);
    st.busy = false;
    return ps.printer_failed;
}

}  // namespace vk::activitylog
