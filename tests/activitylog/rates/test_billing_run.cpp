/*
 * Runs the activity log program on a headless machine and checks what item 4 of its menu prints.
 * SetUp writes the setup, log and rate table files to the machine's disk; run_item_4 then queues
 * the keystrokes, runs the program and returns the printed lines. Keys that a test queues before
 * that call come first in the same run. The tests cover a run without a filter, runs with an
 * identification filter, and a rate changed in the editor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/program.h"
#include "framework/files/log_files.h"
#include "framework/files/rate_table.h"
#include "framework/setup_options.h"
#include "support/printed_lines.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

using namespace vk::activitylog;

std::string n36(const std::string& name) {
    return fit(name, 36);
}

const std::string kSep = " " + std::string(78, '=');
const std::string kNameDash =
    "   ---  ---  -------  -----  --------  ----------------------------------------";
const std::string kIdDash =
    "   --------------  ---  -------  --------  ------------------------------------";

// Four pairs: A1 for SMITH (1.500 hours), B2 and A1 without identification (0.250 and
// 0.500), C1 for JONES (one minute, 0.017).
const std::vector<std::string> kLog = {
    "A103-14-199209:00:00SMITH", "**03-14-199210:30:00", "B203-14-199211:00:00",
    "**03-14-199211:15:00",      "A104-02-199209:00:00", "**04-02-199209:30:00",
    "C104-02-199210:00:00JONES", "**04-02-199210:01:00",
};

// Item 4 of the activity log menu, run over the small log with a small rate table.
struct BillingRun : ::testing::Test {
    HeadlessMachine pc;

    void SetUp() override {
        SetupRecord s = colour_setup();
        s.option(kIdentification) = "1";
        // The names sit on the codes the log uses: activities[1].subs[1] is B2 and
        // activities[2].subs[0] is C1.
        s.activities[0].name = "WORD PROCESSING";
        s.activities[0].subs[0].name = "LETTERS";
        s.activities[1].name = "SPREADSHEET";
        s.activities[1].subs[1].name = "BUDGET";
        s.activities[2].name = "GAMES";
        s.activities[2].subs[0].name = "CHESS";
        write_setup(pc, s);
        std::string log;
        for (const std::string& l : kLog) log += l + "\r\n";
        pc.disk.rewrite_file(kLogFile, log);
        std::string table;
        // C1 has to stay the first row: the editor test reaches its rate with two Tabs.
        for (const std::string& r :
             {rate_row("C1", "", "   12.345"), rate_row("**", "", "    5.000"),
              rate_row("A1", "", "   10.000"), rate_row("", "SMITH", "   40.000"),
              rate_row("", std::string(14, '*'), "   20.000")}) {
            table += "\"" + r + "\"\r\n";
        }
        pc.disk.rewrite_file(kRateTableFile, table);
    }
    // Both summaries without the detail report, the filter field as given.
    std::vector<std::string> run_item_4(const std::string& filter = "") {
        // All keys are queued before the program starts. The first two Downs pass two fields that
        // keep their values; N then turns the detail report off and the two Y answers ask for the
        // summaries.
        pc.keys.type("4");
        pc.keys.extended(scan::kDown).extended(scan::kDown).type("N");
        pc.keys.extended(scan::kDown).type("Y").extended(scan::kDown).type("Y");
        if (!filter.empty()) pc.keys.extended(scan::kDown).type(filter);
        pc.keys.press(Key::character(ascii::kEnter));
        run_program(pc, run_activity_log);
        return printed_lines(pc.printer.output);
    }
};

// A1 occurs both under SMITH and without identification: 1.500 + 0.500 hours make the 20.000 of
// the name summary, while the identification summary splits it into 15.000 and 5.000. Without a
// filter both reports price by code, so both end at 21.460.
TEST_F(BillingRun, BothSummariesByteForByte) {
    const std::string range = "   " + blanks(26) + "00-00-00 THRU 99-99-99";
    const std::string page1 = "           PAGE   1";
    // The PCT expected for A1 is 88.3, though 2.000 of 2.267 hours is 88.2 to one place; with it,
    // 88.3, 11.0 and 0.7 add up to the 100.0 of the total line.
    const std::vector<std::string> want = {
        kSep,
        " 03-14-92" + blanks(12) + "     ACTIVITY NAME SUMMARY REPORT      " + page1,
        "",
        range,
        kSep,
        "",
        "   M S         BILL   PCT      BILL",
        "   M M  REC    HOURS  HOURS    AMOUNT  ============ ACTIVITY NAME =============",
        "",
        "   A 1    2    2.000   88.3    20.000  " + n36("LETTERS"),
        kNameDash,
        "          2    2.000   88.3    20.000  " + n36("WORD PROCESSING"),
        "",
        // No B2 row: the "**" rate.
        "   B 2    1    0.250   11.0     1.250  " + n36("BUDGET"),
        kNameDash,
        "          1    0.250   11.0     1.250  " + n36("SPREADSHEET"),
        "",
        // 0.017 hours at 12.345: 0.209865, half up to 0.210.
        "   C 1    1    0.017    0.7     0.210  " + n36("CHESS"),
        kNameDash,
        "          1    0.017    0.7     0.210  " + n36("GAMES"),
        "",
        kNameDash,
        "          4    2.267  100.0    21.460  Total",
        "\f",
        kSep,
        " 03-14-92" + blanks(12) + "     IDENTIFICATION SUMMARY REPORT     " + page1,
        "",
        range,
        kSep,
        "",
        blanks(26) + "BILL" + blanks(5) + "BILL",
        "   IDENTIFICATION  REC    HOURS    AMOUNT  ========== ACTIVITY NAME ===========",
        "   +",
        blanks(17) + "    1    0.250     1.250  " + n36("BUDGET"),
        blanks(17) + "    1    0.500     5.000  " + n36("LETTERS"),
        kIdDash,
        "   Not Identified    2    0.750     6.250",
        "",
        blanks(17) + "    1    0.017     0.210  " + n36("CHESS"),
        kIdDash,
        "   JONES             1    0.017     0.210",
        "",
        blanks(17) + "    1    1.500    15.000  " + n36("LETTERS"),
        kIdDash,
        "   SMITH             1    1.500    15.000",
        "",
        kIdDash,
        blanks(17) + "    4    2.267    21.460  Total",
        "\f",
    };
    EXPECT_EQ(run_item_4(), want);
    // The 36 characters are centred on the 80 columns, so they start at column 23.
    EXPECT_EQ(pc.screen.text_at(1, 23, 36), "ACTIVITY LOG REPORTS - USAGE/BILLING");
}

TEST_F(BillingRun, AFilteredRunPricesTheIdentificationSummaryByTheFilter) {
    struct Case {
        const char* filter;
        std::string name_line;  // the name summary is priced by code all the same
        std::string block;
        std::string total;
    };
    const Case cases[] = {
        {"SMITH", "   A 1    1    1.500  100.0    15.000  " + n36("LETTERS"),
         "   SMITH             1    1.500    60.000",
         blanks(17) + "    1    1.500    60.000  Total"},
        // No row holds JONES: the wildcard filter's 20.000.
        {"JONES", "   C 1    1    0.017  100.0     0.210  " + n36("CHESS"),
         "   JONES             1    0.017     0.340",
         blanks(17) + "    1    0.017     0.340  Total"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Without this, lines left from the case before could satisfy the searches below.
        pc.printer.output.clear();
        const std::vector<std::string> lines = run_item_4(c.filter);
        auto has = [&lines](const std::string& l) {
            return std::find(lines.begin(), lines.end(), l) != lines.end();
        };
        EXPECT_TRUE(has(c.name_line));
        EXPECT_TRUE(has(c.block));
        EXPECT_TRUE(has(c.total));
        EXPECT_TRUE(has("   12345678901234")) << "the ruler of a filtered run";
    }
}

TEST_F(BillingRun, RatesSavedInTheEditorPriceTheNextRun) {
    // Item 5 first: C1's rate becomes 100.000; then item 4 prices with it.
    pc.keys.type("5\t\t100").press(Key::character(ascii::kEsc));
    // The 4 follows the editor's keys in the queue, so the new rate is used within one run: 0.017
    // * 100.000 = 1.700, where the table as written would give 0.210.
    const std::vector<std::string> lines = run_item_4();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "   C 1    1    0.017    0.7     1.700  " + n36("CHESS")),
              lines.end());
}

}  // namespace
}  // namespace vk::test
