#include "activitylog/rates/rate_print.h"

#include "framework/printer.h"
#include "framework/screen.h"

namespace vk::activitylog {

namespace {

constexpr std::string_view kTitle = "          BILLING RATE TABLE           ";
const std::string kRowSeparator = "   " + std::string(30, '-');

// The pages of the print-out: the heading of the first page, and a short heading at each
// page break after 62 lines; the paper is continuous, so no form feed between pages.
class RatePages {
  public:
    RatePages(Runtime& rt, PrintState& ps)
        : rt_(rt), ps_(ps), date_(report_date(rt.machine.clock.now())) {}

    void first_heading() {
        line(kSeparatorLine);
        line();
        line(" " + date_ + blanks(12) + std::string(kTitle) + "           PAGE   1");
        line();
        line(kSeparatorLine);
        line();
        page_ = 2;
        count_ = 9;
    }

    void line(std::string_view text = {}) { lprint_line(rt_, ps_, text); }

    void counted(std::string_view text) {
        line(text);
        if (++count_ >= 62 && page_ >= 2) {
            for (int i = 0; i < 4; ++i) line();
            std::string number = std::to_string(page_);
            line(" " + date_ + blanks(11) + std::string(kTitle) + "            PAGE " +
                 blanks(3 - static_cast<int>(number.size())) + number);
            line();
            ++page_;
            count_ = 2;
        }
    }

  private:
    Runtime& rt_;
    PrintState& ps_;
    std::string date_;
    int page_ = 1;
    int count_ = 0;
};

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
    RatePages pages(rt, ps);
    pages.first_heading();
    pages.line("   M S   RATE  FILTER");
    pages.line("   M M  12345678901234  RATE/HOUR");
    pages.line(kRowSeparator);
    for (const std::string& row : st.rates.rows) {
        if (ps.printer_failed) break;
        if (row == blank_rate_row()) continue;
        const std::string code = row_code(row);
        pages.counted("   " + code.substr(0, 1) + " " + code.substr(1, 1) + "  " + row_filter(row) +
                      "  " + row_rate(row));
        pages.counted(kRowSeparator);
    }
    form_feed(rt, ps);
    end_print_job(rt);
    st.busy = false;
    return ps.printer_failed;
}

}  // namespace vk::activitylog
