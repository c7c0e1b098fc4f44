/*
 * Prints the two billing summaries from known usage and compares the printed lines with expected
 * pages. The fixture attaches the rates of a small table to the code names; the name summary is
 * then fed from totals in memory, the identification summary from a sorted usage file on the test
 * machine's disk. Hours are counted in thousandths, so 1500 stands for 1.500 hours. The name
 * summary is priced by code, the identification summary by code or by a filter row of the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/rates/pricing.h"
#include "activitylog/reports/id_summary.h"
#include "activitylog/reports/name_summary.h"
#include "activitylog/usage_file.h"
#include "framework/files/code_names.h"
#include "framework/report.h"
#include "support/printed_lines.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

using namespace vk::activitylog;

std::string n36(const std::string& name) {
    return fit(name, 36);
}

const std::string kSep = " " + std::string(78, '=');

// A small table: A1 by its own row; a zero Y0 row that falls through to the "**" row;
// a filter row and the wildcard filter.
RateTable small_table() {
    RateTable t;
    t.rows.fill(blank_rate_row());
    for (const std::string& r :
         {rate_row("A1", "", "   10.000"), rate_row("Y0", "", "    0.000"),
          rate_row("**", "", "    5.000"), rate_row("", "SMITH", "   40.000"),
          rate_row("", std::string(14, '*'), "   20.000")}) {
        // count is the next free slot and, at the end, the number of rows in use, 5 here; the
        // other rows stay blank.
        t.rows[static_cast<std::size_t>(t.count++)] = r;
    }
    return t;
}

struct BillingReport : RuntimeFixture {
    PrintState ps;
    RateTable table = small_table();
    CodeNames names;
    HeadingFilter heading{"", "00-00-00", "99-99-99", false};

    // activities[0] is main code A and its subs[0] is A1, so LETTERS is A1, REPORTS A2 and
    // SPREADSHEET B0. The rates go in last, since they are attached to the names built from the
    // setup.
    void SetUp() override {
        RuntimeFixture::SetUp();
        SetupRecord s;
        s.activities[0].name = "WORD PROCESSING";
        s.activities[0].subs[0].name = "LETTERS";
        s.activities[0].subs[1].name = "REPORTS";
        s.activities[1].name = "SPREADSHEET";
        names = names_from_setup(s);
        attach_rates(names, table);
    }
    // The title brings its own padding to 39 columns, which keeps PAGE in the same place for both
    // reports. The dates are those of the heading filter.
    std::vector<std::string> heading_lines(const std::string& title) {
        return {kSep, " 03-14-92" + blanks(12) + title + "           PAGE   1",
                "",   "   " + blanks(26) + "00-00-00 THRU 99-99-99",
                kSep, ""};
    }
    // The sort brings the records of one identification together, blank ones first; within one
    // identification the expected pages show them in the order written.
    void write_usage(const std::vector<std::string>& lines) {
        SequentialWriter w = open_usage_file(pc.disk);
        for (const auto& l : lines) w.write_line(l);
        w.close();
        sort_usage_file(pc.disk, 1);
    }
    // The request holds pointers to names and pricing, so both must live until print_id_summary
    // returns; a temporary passed as pricing does.
    IdSummaryEnd print_ids(const CodeLinePricing& pricing) {
        IdSummaryRequest q;
        q.kind = SummaryKind::kBilling;
        q.sort_name = "IDENTIFICATION";
        q.total_label = "Total";
        q.names = &names;
        q.pricing = &pricing;
        Report r(rt, ps);
        return print_id_summary(pc.disk, r, heading, q);
    }
};

TEST_F(BillingReport, NameSummaryPricedByCodeElseWildcard) {
    UsageTotals t;
    t.add('A', '1', 1500);
    t.add('A', '1', 250);
    t.add('A', '2', 17);    // no row: the "**" rate, 0.085
    t.add('B', '0', 2000);  // 10.000
    t.add('Y', '0', 233);   // a zero rate falls through: 1.165
    t.add('Z', '0', 1000);  // 5.000
    const CodePricing pricing = name_summary_pricing(names);
    const NameSummary s = name_summary(t, names, "Total", &pricing);
    Report r(rt, ps);
    ASSERT_TRUE(print_name_summary(r, heading, s, SummaryKind::kBilling));
    std::vector<std::string> want = heading_lines("     ACTIVITY NAME SUMMARY REPORT      ");
    const std::string dash =
        "   ---  ---  -------  -----  --------  ----------------------------------------";
    const std::vector<std::string> body = {
        "   M S         BILL   PCT      BILL",
        "   M M  REC    HOURS  HOURS    AMOUNT  ============ ACTIVITY NAME =============",
        "",
        "   A 1    2    1.750   35.0    17.500  " + n36("LETTERS"),
        "   A 2    1    0.017    0.3     0.085  " + n36("REPORTS"),
        dash,
        "          3    1.767   35.3    17.585  " + n36("WORD PROCESSING"),
        "",
        "   B 0    1    2.000   40.0    10.000  " + n36("SPREADSHEET"),
        dash,
        "          1    2.000   40.0    10.000  " + n36("SPREADSHEET"),
        "",
        "   Y 0    1    0.233    4.7     1.165  " + n36("Other Activity - Non Menu"),
        dash,
        "          1    0.233    4.7     1.165  " + n36("Other Activity - Non Menu"),
        "",
        "   Z 0    1    1.000   20.0     5.000  " + n36("** VANTORIK **"),
        dash,
        "          1    1.000   20.0     5.000  " + n36("** VANTORIK **"),
        "",
        dash,
        "          6    5.000  100.0    33.750  Total",
        "\f",
    };
    want.insert(want.end(), body.begin(), body.end());
    EXPECT_EQ(printed_lines(pc.printer.output), want);
}

// A record is a two-character code, eight characters of hours and a 14-character identification,
// blank when there is none. The hours add up to 5.100.
const std::vector<std::string> kUsage = {"A10001.500SMITH         ", "Y00000.233              ",
                                         "A10000.250SMITH         ", "B00002.000SMITH         ",
                                         "A20000.017JONES         ", "Z00001.000              ",
                                         "A10000.100SMITH         "};

TEST_F(BillingReport, IdentificationSummaryWithoutAFilterPricedByCode) {
    write_usage(kUsage);
    const IdPricing by_code =
        id_pricing(table, make_id_filter("1", blanks(14), MatchMode::kMatchingWord));
    ASSERT_EQ(print_ids(id_summary_pricing(names, by_code)), IdSummaryEnd::kPrinted);
    std::vector<std::string> want =
        heading_lines(blanks(5) + "IDENTIFICATION SUMMARY REPORT" + blanks(5));
    const std::string dash =
        "   --------------  ---  -------  --------  ------------------------------------";
    // Only neighbouring records with the same code share a line. SMITH's 1.500 and 0.250 of A1
    // become 1.750, while the 0.100 that follows B0 gets an A1 line of its own.
    const std::vector<std::string> body = {
        blanks(26) + "BILL" + blanks(5) + "BILL",
        "   IDENTIFICATION  REC    HOURS    AMOUNT  ========== ACTIVITY NAME ===========",
        "   +",
        blanks(17) + "    1    0.233     1.165  " + n36("Other Activity - Non Menu"),
        blanks(17) + "    1    1.000     5.000  " + n36("** VANTORIK **"),
        dash,
        "   Not Identified    2    1.233     6.165",
        "",
        blanks(17) + "    1    0.017     0.085  " + n36("REPORTS"),
        dash,
        "   JONES             1    0.017     0.085",
        "",
        blanks(17) + "    2    1.750    17.500  " + n36("LETTERS"),
        blanks(17) + "    1    2.000    10.000  " + n36("SPREADSHEET"),
        blanks(17) + "    1    0.100     1.000  " + n36("LETTERS"),
        dash,
        "   SMITH             4    3.850    28.500",
        "",
        dash,
        blanks(17) + "    7    5.100    34.750  Total",
        "\f",
    };
    want.insert(want.end(), body.begin(), body.end());
    EXPECT_EQ(printed_lines(pc.printer.output), want);
}

// The filter only sets the price here and does not pick records, so all seven still print and
// JONES is charged the filter's rate as well.
TEST_F(BillingReport, IdentificationSummaryWithAFilterPricedByTheFilterRow) {
    struct Case {
        const char* filter;
        const char* smith_block;
        const char* total;
    };
    const Case cases[] = {
        // 3.850 hours at 40.000; all 5.100 hours at 40.000.
        {"SMITH", "   SMITH             4    3.850   154.000", "    7    5.100   204.000  Total"},
        // No row holds the filter: the wildcard filter's 20.000.
        {"NOBODY", "   SMITH             4    3.850    77.000", "    7    5.100   102.000  Total"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Emptied for each case, because the indexes below count from the start of the output.
        pc.printer.output.clear();
        write_usage(kUsage);
        const IdPricing by_filter =
            id_pricing(table, make_id_filter("1", fit(c.filter, 14), MatchMode::kMatchingWord));
        ASSERT_EQ(print_ids(id_summary_pricing(names, by_filter)), IdSummaryEnd::kPrinted);
        const std::vector<std::string> lines = printed_lines(pc.printer.output);
        // Six heading lines come before the body, so index 22 is body index 16, the SMITH
        // subtotal, and index 25 is body index 19, the total.
        EXPECT_EQ(lines[22], c.smith_block);
        EXPECT_EQ(lines[25], blanks(17) + c.total);
    }
}

}  // namespace
}  // namespace vk::test
