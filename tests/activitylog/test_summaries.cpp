/*
 * Checks the arithmetic and the printed lines of the two usage summaries against figures worked
 * out by hand. The name summary goes from UsageTotals through name_summary(), which forms sections
 * and percentages, to print_name_summary(). The identification summary takes its input from disk:
 * usage lines are written and closed, sort_usage_file() orders them by identification, and
 * print_id_summary() groups and prints the sorted file, so these steps must come in that order.
 * Both print through a Report to the fixture's printer, whose output is compared line by line.
 * Hours and amounts are whole thousandths throughout, so 1750 prints as 1.750.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "activitylog/reports/id_summary.h"
#include "activitylog/reports/name_summary.h"
#include "activitylog/reports/summary_forms.h"
#include "activitylog/usage_file.h"
#include "framework/files/code_names.h"
#include "framework/report.h"
#include "support/printed_lines.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// Pads a name to the 36 columns of the name field, so that the blanks at the end of a printed line
// are compared as well.
std::string n36(const std::string& name) {
    return fit(name, 36);
}

// One blank and 78 signs make 79 columns, the width that the title line of the heading also fills.
const std::string kSep = " " + std::string(78, '=');

// The position in the setup record gives the code: activity 0 is letter A, and its sub activity 0
// is digit 1, because digit 0 stands for the activity itself. LETTERS is therefore A1 and
// SPREADSHEET is B0. Y0 and Z0 get no name here, yet the summaries print one for each.
CodeNames sample_names() {
    SetupRecord s;
    s.activities[0].name = "WORD PROCESSING";
    s.activities[0].subs[0].name = "LETTERS";
    s.activities[0].subs[1].name = "REPORTS";
    s.activities[1].name = "SPREADSHEET";
    return names_from_setup(s);
}

// The totals of a small range, worked out by hand: A1 twice (1.500 and 0.250 hours), A2
// once (one minute), B0 once (2 hours), Y0 once (14 minutes), Z0 once (1 hour).
UsageTotals sample_totals() {
    // The entries add up to 5000, so 50 thousandths of an hour are one percent: A1 with 1750 has
    // 35.0 and Y0 with 233 has 4.66, printed as 4.7.
    UsageTotals t;
    t.add('A', '1', 1500);
    t.add('A', '1', 250);
    t.add('A', '2', 17);
    t.add('B', '0', 2000);
    t.add('Y', '0', 233);
    t.add('Z', '0', 1000);
    return t;
}

struct Summaries : RuntimeFixture {
    PrintState ps;
    HeadingFilter heading{"", "00-00-00", "99-99-99", false};

    std::vector<std::string> printed() { return printed_lines(pc.printer.output); }
    // Makes the six lines at the top of a page, so the body of a report starts at index 6 of the
    // printed lines. The title must come padded to 39 columns: 9 for the date, 12 blanks, 39 and
    // 19 for the page number give 79.
    std::vector<std::string> heading_lines(const std::string& title) {
        return {kSep, " 03-14-92" + blanks(12) + title + "           PAGE   1",
                "",   "   " + blanks(26) + "00-00-00 THRU 99-99-99",
                kSep, ""};
    }
};

// Shares are in tenths of a percent and have to add up to 1000 when there are hours. With 1 and
// 1999 of 2000 the exact shares are 0.5 and 999.5, which round to 1 and 1000; the sum is 1001, so
// the largest gives one back and becomes 999. Among equals the first in code order is adjusted,
// not the first added: A0 gets 334 although C1 was added before it.
TEST(Percentages, RoundHalfUpAndTheLargestTakesTheRest) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Thousandths>> codes;
        std::vector<std::pair<std::string, std::int64_t>> tenths;
    };
    const std::vector<Case> cases = {
        {"three equal thirds: the first gets the missing tenth",
         {{"C1", 1000}, {"A0", 1000}, {"B2", 1000}},
         {{"A0", 334}, {"B2", 333}, {"C1", 333}}},
        {"a small share shows 0.0", {{"A0", 40}, {"B0", 99960}}, {{"A0", 0}, {"B0", 1000}}},
        {"an exact half rounds up", {{"A0", 1}, {"B0", 1999}}, {{"A0", 1}, {"B0", 999}}},
        {"a negative half tenth rounds away from zero",
         {{"A0", -1}, {"B0", 2001}},
         {{"A0", -1}, {"B0", 1001}}},
        {"a negative share of a larger magnitude",
         {{"A0", -500}, {"B0", 1500}},
         {{"A0", -500}, {"B0", 1500}}},
        {"no hours at all: no share", {{"A0", 0}}, {{"A0", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsageTotals t;
        for (const auto& [code, h] : c.codes) t.add(code[0], code[1], h);
        const Percentages p = percentages(t);
        for (const auto& [code, tenths] : c.tenths) {
            // The table is indexed by the letter counted from A and by the digit itself.
            EXPECT_EQ(
                p[static_cast<std::size_t>(code[0] - 'A')][static_cast<std::size_t>(code[1] - '0')],
                tenths)
                << code;
        }
    }
}

// The value is divided by ten to the power of scale and rounded to the decimals asked for, halves
// away from zero. The text is right-aligned in the integer places, the point and the decimals, and
// a minus sign uses up one integer place. A number too wide is printed in full behind a percent
// sign, not cut. The width is judged after rounding: 99999.949 becomes 99999.9 and fits, while
// 99999.950 becomes 100000.0 and does not.
TEST(NumberForms, PictureFormsOfTheSummaries) {
    struct Case {
        std::int64_t value;
        int scale, integers, decimals;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, 3, 5, 3, "    0.000"},        {1750, 3, 5, 3, "    1.750"},
        {12345678, 3, 5, 3, "12345.678"}, {123456789, 3, 5, 3, "%123456.789"},
        {-48000, 3, 5, 3, "  -48.000"},   {0, 1, 3, 1, "  0.0"},
        {1000, 1, 3, 1, "100.0"},         {7, 0, 5, 0, "    7"},
        {1000000, 0, 5, 0, "%1000000"},   {-5, 1, 3, 1, " -0.5"},
        {209865, 6, 6, 3, "     0.210"},  {1235000, 6, 6, 2, "     1.24"},
        {-1999, 3, 5, 1, "   -2.0"},      {99999949, 3, 5, 1, "99999.9"},
        {99999950, 3, 5, 1, "%100000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(picture(c.value, c.scale, c.integers, c.decimals), c.text);
    }
}

// A code line's figures are put in place by the identification summary itself: for every
// figure, fitting its form or too wide for it, the line is the one the picture forms make.
TEST(NumberForms, CodeLinesCarryThePictureForms) {
    struct Case {
        std::int64_t pairs;
        Thousandths hours;
        std::optional<Thousandths> amount;
    };
    // The values sit on both sides of each limit. Five places hold 99999 pairs but not 100000.
    // Hours of -9999.999 still fit because the minus sign takes the fifth integer place, while
    // -10000.000 is too wide. Amounts have six integer places, so 999999.999 is the largest that
    // fits. The last two rows go beyond 32 bits and to the ends of the 64-bit range, where
    // INT64_MIN + 1 is the lowest value that can still be negated.
    const std::vector<Case> cases = {
        {0, 0, std::nullopt},
        {1, 1750, std::nullopt},
        {99999, 99999999, std::nullopt},
        {100000, 100000000, std::nullopt},
        {12, -1, std::nullopt},
        {3, -9999999, std::nullopt},
        {3, -10000000, std::nullopt},
        {7, 2500, Thousandths{0}},
        {7, 2500, Thousandths{999999999}},
        {7, 2500, Thousandths{1000000000}},
        {7, 2500, Thousandths{-99999999}},
        {7, 2500, Thousandths{-100000000}},
        {-4, 12, Thousandths{-5}},
        {5000000000, 4294967296000, Thousandths{-4294967296001}},
        {INT64_MAX, INT64_MIN + 1, std::nullopt},
    };
    CodeNames names;
    // Index 2 is the letter C and index 3 the digit, which matches the code C3 given to the group
    // below.
    names.names[2][3] = "COMPILER";
    for (const Case& c : cases) {
        IdGroup g;
        g.code = "C3";
        g.pairs = c.pairs;
        g.hours = c.hours;
        g.amount = c.amount;
        // A group without an amount leaves the column out altogether, so the name moves left; it
        // does not print a zero. An amount of 0 is a different case and does print.
        const std::string expected = blanks(17) + count_form(c.pairs) + hours_form(c.hours) +
                                     (c.amount ? amount_form(*c.amount) : "") + "  " +
                                     fit("COMPILER", 36);
        SCOPED_TRACE(expected);
        EXPECT_EQ(id_code_line(g, names), expected);
    }
}

TEST_F(Summaries, NameSummaryByteForByte) {
    const NameSummary s = name_summary(sample_totals(), sample_names(), "Total");
    Report r(rt, ps);
    r.buffered = true;
    ASSERT_TRUE(print_name_summary(r, heading, s, SummaryKind::kUsage));
    std::vector<std::string> want = heading_lines("     ACTIVITY NAME SUMMARY REPORT      ");
    const std::vector<std::string> body = {
        "   M S" + blanks(16) + "PCT" + blanks(10),
        "   M M  REC    HOURS  HOURS  ============ ACTIVITY NAME =============",
        "",
        "   A 1    2    1.750   35.0  " + n36("LETTERS"),
        "   A 2    1    0.017    0.3  " + n36("REPORTS"),
        "   ---  ---  -------  -----  ----------------------------------------",
        "          3    1.767   35.3  " + n36("WORD PROCESSING"),
        "",
        "   B 0    1    2.000   40.0  " + n36("SPREADSHEET"),
        "   ---  ---  -------  -----  ----------------------------------------",
        "          1    2.000   40.0  " + n36("SPREADSHEET"),
        "",
        "   Y 0    1    0.233    4.7  " + n36("Other Activity - Non Menu"),
        "   ---  ---  -------  -----  ----------------------------------------",
        "          1    0.233    4.7  " + n36("Other Activity - Non Menu"),
        "",
        "   Z 0    1    1.000   20.0  " + n36("** VANTORIK **"),
        "   ---  ---  -------  -----  ----------------------------------------",
        "          1    1.000   20.0  " + n36("** VANTORIK **"),
        "",
        "   ---  ---  -------  -----  ----------------------------------------",
        "          6    5.000  100.0  Total",
        "\f",
    };
    want.insert(want.end(), body.begin(), body.end());
    EXPECT_EQ(printed(), want);
}

// With no pairs there are no sections, and the total line shows 0.0 percent instead of dividing by
// zero hours. Six heading lines, two column heads and a blank come first, which puts the dashes at
// index 9.
TEST_F(Summaries, NameSummaryOfARangeWithoutPairs) {
    const NameSummary s = name_summary(UsageTotals{}, sample_names(), "System Total");
    Report r(rt, ps);
    ASSERT_TRUE(print_name_summary(r, heading, s, SummaryKind::kUsage));
    const std::vector<std::string> lines = printed();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[9], "   ---  ---  -------  -----  ----------------------------------------");
    EXPECT_EQ(lines[10], "          0    0.000    0.0  System Total");
    EXPECT_EQ(lines[11], "\f");
}

TEST_F(Summaries, NameSummaryLinesAsDataCarryAmountsWhenPriced) {
    // Only codes under A are priced, at ten times their hours. A1 gives 17500 and A2 gives 170, so
    // the section comes to 17670; the other sections add 0, and the grand total is the same 17670.
    const CodePricing price = [](char m, int, Thousandths h) { return m == 'A' ? h * 10 : 0; };
    const NameSummary s = name_summary(sample_totals(), sample_names(), "Total", &price);
    ASSERT_EQ(s.sections.size(), 4u);
    EXPECT_EQ(s.sections[0].codes[0].amount, 17500);
    EXPECT_EQ(s.sections[0].total.amount, 17670);
    EXPECT_EQ(s.total.amount, 17670);
    // The amount stored in the line is enough to make its column appear, whereas the head and dash
    // lines take their form from the summary kind passed in.
    EXPECT_EQ(name_code_line(s.sections[0].codes[0]),
              "   A 1    2    1.750   35.0    17.500  " + n36("LETTERS"));
    EXPECT_EQ(name_head_line_1(SummaryKind::kBilling), "   M S         BILL   PCT      BILL");
    EXPECT_EQ(name_dash_line(SummaryKind::kBilling),
              "   ---  ---  -------  -----  --------  ----------------------------------------");
}

// A failed write must come back to the caller as false, not pass as a finished report.
TEST_F(Summaries, NameSummaryStopsOnAFailedPrinter) {
    pc.printer.status_byte = 0x18;  // every write fails
    const NameSummary s = name_summary(sample_totals(), sample_names(), "Total");
    Report r(rt, ps);
    EXPECT_FALSE(print_name_summary(r, heading, s, SummaryKind::kUsage));
}

struct IdSummary : Summaries {
    CodeNames names = sample_names();
    // The request keeps a pointer to the fixture's names, not a copy, so a test that replaces
    // names changes what the request prints. The same holds for the pricing function, which must
    // live until the printing is done.
    IdSummaryRequest request() {
        IdSummaryRequest q;
        q.sort_name = "IDENTIFICATION";
        q.total_label = "Total";
        q.names = &names;
        return q;
    }
    // A usage line has the code in 2 characters, the hours in 8 with three decimals, and the
    // identification padded to 14. The writer is closed before returning because the sort reads
    // the file next.
    void write_usage(const std::vector<std::string>& lines) {
        SequentialWriter w = open_usage_file(pc.disk);
        for (const auto& l : lines) w.write_line(l);
        w.close();
    }
};

TEST_F(IdSummary, ByteForByte) {
    write_usage({"A10001.500SMITH         ", "Y00000.233              ", "A10000.250SMITH         ",
                 "B00002.000SMITH         ", "A20000.017JONES         ", "Z00001.000              ",
                 "A10000.100SMITH         "});
    sort_usage_file(pc.disk, 1);
    Report r(rt, ps);
    ASSERT_EQ(print_id_summary(pc.disk, r, heading, request()), IdSummaryEnd::kPrinted);
    std::vector<std::string> want =
        heading_lines(blanks(5) + "IDENTIFICATION SUMMARY REPORT" + blanks(5));
    const std::string code_dash =
        "   --------------  ---  -------  ------------------------------------";
    const std::vector<std::string> body = {
        "",
        "   IDENTIFICATION  REC    HOURS  ========== ACTIVITY NAME ===========",
        "   +",
        blanks(17) + "    1    0.233  " + n36("Other Activity - Non Menu"),
        blanks(17) + "    1    1.000  " + n36("** VANTORIK **"),
        code_dash,
        "   Not Identified    2    1.233",
        "",
        blanks(17) + "    1    0.017  " + n36("REPORTS"),
        code_dash,
        "   JONES             1    0.017",
        "",
        // Within a block the codes keep the sorted order, so A1 comes twice.
        blanks(17) + "    2    1.750  " + n36("LETTERS"),
        blanks(17) + "    1    2.000  " + n36("SPREADSHEET"),
        blanks(17) + "    1    0.100  " + n36("LETTERS"),
        code_dash,
        "   SMITH             4    3.850",
        "",
        code_dash,
        blanks(17) + "    7    5.100  Total",
        "\f",
    };
    want.insert(want.end(), body.begin(), body.end());
    EXPECT_EQ(printed(), want);
    // A summary printed to its end removes both work files. The tests for an empty and an
    // interrupted summary below check that a work file remains.
    EXPECT_FALSE(pc.disk.find_first(kUsageFile));
    EXPECT_FALSE(pc.disk.find_first(kSortedUsageFile));
}

// The first and last activity, with sub activities 1 and 8 and the main entry 0.
CodeNames edge_names() {
    // Activity 21 is the letter V, and sub activity 7 is the digit 8. An index that is off by one
    // at either end would lose a name or print the wrong one.
    SetupRecord s;
    s.activities[0].name = "ACCOUNTS";
    s.activities[0].subs[0].name = "LEDGER";
    s.activities[0].subs[7].name = "PAYROLL";
    s.activities[21].name = "VIDEO";
    s.activities[21].subs[7].name = "EDITING";
    return names_from_setup(s);
}

TEST_F(Summaries, TheNameSummaryNamesTheFirstAndLastCodes) {
    UsageTotals t;
    t.add('A', '1', 1000);
    t.add('A', '8', 1000);
    t.add('V', '0', 1000);
    t.add('V', '8', 1000);
    const NameSummary s = name_summary(t, edge_names(), "Total");
    Report r(rt, ps);
    r.buffered = true;
    ASSERT_TRUE(print_name_summary(r, heading, s, SummaryKind::kUsage));
    const std::vector<std::string> lines = printed();
    const std::vector<std::string> want = {
        "   A 1    1    1.000   25.0  " + n36("LEDGER"),
        "   A 8    1    1.000   25.0  " + n36("PAYROLL"),
        "   V 0    1    1.000   25.0  " + n36("VIDEO"),
        "   V 8    1    1.000   25.0  " + n36("EDITING"),
    };
    // The lines are looked up by content, since section totals and blanks stand between them and
    // their positions do not matter here.
    for (const std::string& line : want) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST_F(IdSummary, TheFirstAndLastCodesAreNamed) {
    names = edge_names();
    write_usage({"A10001.000SMITH         ", "A80001.000SMITH         ", "V00001.000SMITH         ",
                 "V80001.000SMITH         "});
    sort_usage_file(pc.disk, 1);
    Report r(rt, ps);
    ASSERT_EQ(print_id_summary(pc.disk, r, heading, request()), IdSummaryEnd::kPrinted);
    const std::vector<std::string> lines = printed();
    for (const char* name : {"LEDGER", "PAYROLL", "VIDEO", "EDITING"}) {
        const std::string line = blanks(17) + "    1    1.000  " + n36(name);
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

// The column given to the sort and the one in the request are separate values and must agree. The
// mark shows where sorting starts within the identification: the field begins at index 3, so start
// column 3 puts the plus sign at index 5. The sort name is given with blanks on both sides, which
// are dropped before it is centred in the title and set at the left of the column head.
TEST_F(IdSummary, SortStartColumnMarkAndTitle) {
    write_usage({"A10001.500XXSMITH       "});
    sort_usage_file(pc.disk, 3);
    IdSummaryRequest q = request();
    q.sort_name = "  USER        ";
    q.sort_start_column = 3;
    Report r(rt, ps);
    ASSERT_EQ(print_id_summary(pc.disk, r, heading, q), IdSummaryEnd::kPrinted);
    const std::vector<std::string> lines = printed();
    EXPECT_EQ(lines[1], " 03-14-92" + blanks(12) + blanks(10) + "USER SUMMARY REPORT" + blanks(10) +
                            "           PAGE   1");
    EXPECT_EQ(lines[7], "   USER            REC    HOURS  ========== ACTIVITY NAME ===========");
    EXPECT_EQ(lines[8], "     +");
    EXPECT_EQ(lines[8].find('+'), 5u) << "column 6";
}

// A sorted file without lines gives the same result as no file at all, and not even the heading is
// printed, so the caller sees one outcome for both.
TEST_F(IdSummary, NoUsageLinePrintsNothing) {
    write_usage({});
    sort_usage_file(pc.disk, 1);
    Report r(rt, ps);
    EXPECT_EQ(print_id_summary(pc.disk, r, heading, request()), IdSummaryEnd::kMissing);
    EXPECT_EQ(pc.printer.output, "");
    // The work files stay for the next run to overwrite.
    EXPECT_TRUE(pc.disk.find_first(kUsageFile));
}

TEST_F(IdSummary, MissingSortedFile) {
    Report r(rt, ps);
    EXPECT_EQ(print_id_summary(pc.disk, r, heading, request()), IdSummaryEnd::kMissing);
    EXPECT_EQ(pc.printer.output, "");
}

// The callback says yes from the first time it is asked, so the run ends as interrupted and the
// sorted file is left on the disk.
TEST_F(IdSummary, InterruptStopsAtTheNextLine) {
    write_usage({"A10001.500SMITH         ", "A20001.500SMITH         "});
    sort_usage_file(pc.disk, 1);
    IdSummaryRequest q = request();
    q.interrupt_requested = [] { return true; };
    Report r(rt, ps);
    EXPECT_EQ(print_id_summary(pc.disk, r, heading, q), IdSummaryEnd::kInterrupted);
    EXPECT_TRUE(pc.disk.find_first(kSortedUsageFile));
}

TEST_F(IdSummary, BillingAmountsSumIntoBlocksAndTotal) {
    write_usage(
        {"A10001.000SMITH         ", "B00002.000SMITH         ", "A10000.500JONES         "});
    sort_usage_file(pc.disk, 1);
    // Pricing applies to a printed code line: A1 costs ten times its hours, other codes five
    // times. SMITH has 1.000 hours of A1 and 2.000 of B0, 10.000 each and 20.000 together; JONES
    // adds 5.000, which makes the total 25.000.
    const CodeLinePricing price = [](const std::string& code, Thousandths h) {
        return code == "A1" ? h * 10 : h * 5;
    };
    IdSummaryRequest q = request();
    q.kind = SummaryKind::kBilling;
    q.pricing = &price;
    Report r(rt, ps);
    ASSERT_EQ(print_id_summary(pc.disk, r, heading, q), IdSummaryEnd::kPrinted);
    const std::vector<std::string> lines = printed();
    // This line is blank in a usage summary; the billing kind puts the upper half of its two-line
    // column heads there, so the indexes of the lines below stay the same.
    EXPECT_EQ(lines[6], blanks(26) + "BILL" + blanks(5) + "BILL");
    EXPECT_EQ(lines[7],
              "   IDENTIFICATION  REC    HOURS    AMOUNT  ========== ACTIVITY NAME ===========");
    // JONES was written last but is printed first, because the blocks follow the sorted file.
    EXPECT_EQ(lines[9], blanks(17) + "    1    0.500     5.000  " + n36("LETTERS"));
    EXPECT_EQ(lines[11], "   JONES             1    0.500     5.000");
    EXPECT_EQ(lines[16], "   SMITH             2    3.000    20.000");
    EXPECT_EQ(lines[19], blanks(17) + "    3    3.500    25.000  Total");
}

}  // namespace
}  // namespace vk::test
