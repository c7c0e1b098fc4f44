/*
 * Checks how a report is laid out on paper: heading text, the line count that starts a continued
 * page, and the way long lines break. A Report prints through the PrintState it was built with, so
 * failures and the print column show up there. Counted lines move the count towards the page
 * break, while plain lines and separators leave it alone. For buffered reports the output is
 * compared only after report_flush, and the expected text comes from running lprint on the same
 * characters.
 */
#include <gtest/gtest.h>

#include "framework/report.h"
#include "support/printed_lines.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

constexpr std::string_view kTitle = "        ACTIVITY DETAIL REPORT         ";

struct ReportTest : RuntimeFixture {
    PrintState ps;
    // Built from ps, which must therefore stay declared before it: members are initialised in
    // declaration order.
    Report r{rt, ps};
    ReportTest() { r.title = std::string(kTitle); }
    // Splits everything in the printer's output again on each call, so indexes count from the
    // first line the test printed.
    std::vector<std::string> lines() const { return printed_lines(pc.printer.output); }
};

TEST(ReportConventions, DateAndSeparator) {
    EXPECT_EQ(report_date(DateTime{1992, 3, 14, 9, 5, 0, 0}), "03-14-92");
    EXPECT_EQ(report_date(DateTime{2001, 12, 1, 0, 0, 0, 0}), "12-01-01");
    EXPECT_EQ(report_date(DateTime{2000, 1, 9, 0, 0, 0, 0}), "01-09-00");
    EXPECT_EQ(report_date(DateTime{2026, 10, 31, 23, 59, 59, 0}), "10-31-26");
    EXPECT_EQ(kSeparatorLine, " " + std::string(78, '='));
}

TEST_F(ReportTest, HeadingsCarryDateTitleAndPageWithinTheLineWidth) {
    const std::string first = first_page_heading(r);
    // Both kinds of heading are 79 characters: 9 + 12 + 39 + 19 here and 9 + 11 + 39 + 20 on a
    // continued page, where the title stands one column further left.
    EXPECT_EQ(first,
              " 03-14-92" + std::string(12, ' ') + std::string(kTitle) + "           PAGE   1");
    r.page = 7;
    EXPECT_EQ(continued_page_heading(r),
              " 03-14-92" + std::string(11, ' ') + std::string(kTitle) + "            PAGE   7");
    r.page = 123;
    const std::string wide = continued_page_heading(r);
    // The number is right-aligned in three places after a blank, so 123 fills the field without
    // making the heading longer.
    EXPECT_EQ(wide.substr(wide.size() - 8), "PAGE 123");
    EXPECT_LE(static_cast<int>(first.size()), kReportWidth);
    EXPECT_LE(static_cast<int>(wide.size()), kReportWidth);
}

TEST_F(ReportTest, TheFirstPageIsNeverBrokenByTheCount) {
    for (int i = 0; i < 100; ++i) report_counted_line(r, "x");
    EXPECT_EQ(r.page, 1);
    EXPECT_EQ(lines().size(), 100u);
}

TEST_F(ReportTest, ACountOf62StartsAContinuedPageWithoutAFormFeed) {
    // The page field holds the number the next continued heading will print, so with 2 in it the
    // lines now being counted still belong to page 1.
    r.page = 2;
    r.line_count = 9;
    for (int i = 0; i < 52; ++i) report_counted_line(r, "x");
    EXPECT_EQ(r.line_count, 61);
    EXPECT_EQ(lines().size(), 52u);

    // This line takes the count from 61 to 62. It is printed first, then come four empty lines,
    // the heading and one more empty line, which makes the 6 extra lines.
    report_counted_line(r, "last of page 1");
    const auto out = lines();
    ASSERT_EQ(out.size(), 53u + 6u);
    EXPECT_EQ(out[52], "last of page 1");
    for (std::size_t i = 53; i < 57; ++i) EXPECT_EQ(out[i], "") << i;
    EXPECT_EQ(out[57],
              " 03-14-92" + std::string(11, ' ') + std::string(kTitle) + "            PAGE   2");
    EXPECT_EQ(out[58], "");
    EXPECT_EQ(pc.printer.output.find('\f'), std::string::npos);
    // The page number goes up after the heading is printed, and the count restarts at 2 rather
    // than 0, so 60 more lines reach 62 again.
    EXPECT_EQ(r.page, 3);
    EXPECT_EQ(r.line_count, 2);

    // The next page breaks after 60 more counted lines.
    for (int i = 0; i < 59; ++i) report_counted_line(r, "y");
    EXPECT_EQ(r.page, 3);
    report_counted_line(r, "y");
    EXPECT_EQ(r.page, 4);
    // 59 lines were out before, then 60 y's and four empty lines, so the heading is at index 123.
    EXPECT_EQ(lines()[59 + 60 + 4],
              " 03-14-92" + std::string(11, ' ') + std::string(kTitle) + "            PAGE   3");
}

TEST_F(ReportTest, AnUncountedLineLeavesTheCount) {
    r.page = 2;
    report_line(r, "a");
    report_separator(r);
    EXPECT_EQ(r.line_count, 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", std::string(kSeparatorLine)}));
}

TEST_F(ReportTest, EndPageSendsTheFormFeedAndStartsTheNextPage) {
    report_line(r, "a");
    // Set by hand to show the reset: end_page puts the count back to 0, whereas a break by count
    // leaves it at 2.
    r.line_count = 5;
    end_page(r);
    EXPECT_EQ(pc.printer.output, "a\r\n\f");
    EXPECT_EQ(r.page, 2);
    EXPECT_EQ(r.line_count, 0);
}

TEST_F(ReportTest, PrinterErrorsAreNotedAndPrintingGoesOn) {
    pc.printer.status_byte = 0x18;
    report_counted_line(r, "lost");
    report_counted_line(r, "lost too");
    EXPECT_TRUE(ps.printer_failed);
    // Lines the printer refused are still counted, so the page layout goes on as if they were on
    // the paper.
    EXPECT_EQ(r.line_count, 2);
    EXPECT_EQ(pc.printer.output, "");
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// A buffered report's lines longer than the width come out broken exactly as lprint
// breaks the same text, whether a long line is first in its block, after others, or has
// a line end of its own inside it; the column left by an earlier print counts for the
// block's first line.
TEST_F(ReportTest, LongLinesOfABufferedReportBreakAsLprintBreaksThem) {
    struct Case {
        const char* name;
        int start_column;
        std::vector<std::string> lines;
    };
    // With 30 columns already used, 60 D's break after 50 and leave 10 for the next line. The G
    // and H parts are each shorter than 80 but longer together, so the case shows whether both
    // paths treat the inner carriage return alike.
    const std::vector<Case> cases = {
        {"long first", 0, {std::string(85, 'A'), "short", std::string(80, 'B')}},
        {"long after others", 0, {"one", "two", std::string(170, 'C'), "three"}},
        {"after a column", 30, {std::string(60, 'D'), std::string(20, 'E')}},
        {"column past the width", 90, {std::string(5, 'F')}},
        {"line end inside", 0, {std::string(50, 'G') + "\r" + std::string(70, 'H'), "x"}},
        {"exactly the width", 0, {std::string(80, 'I'), std::string(81, 'J')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const std::string& line : c.lines) text += line + "\r\n";
        // Each run gets its own PrintState with the same starting column, because printing moves
        // the column and would otherwise affect the second run.
        PrintState expected_ps;
        expected_ps.line_width = 80;
        expected_ps.column = c.start_column;
        pc.printer.output.clear();
        lprint(rt, expected_ps, text);
        const std::string expected = pc.printer.output;

        PrintState report_ps;
        report_ps.line_width = 80;
        report_ps.column = c.start_column;
        Report report(rt, report_ps);
        report.buffered = true;
        pc.printer.output.clear();
        for (const std::string& line : c.lines) report_line(report, line);
        report_flush(report);
        EXPECT_EQ(pc.printer.output, expected);
        // Equal output is not enough: a different column left behind would make the next print
        // break elsewhere.
        EXPECT_EQ(report_ps.column, expected_ps.column);
    }
}

// A continued page's heading as the printer gets it, buffered or not: from page 10,000 on
// it is 81 characters, and its last one goes to a line of its own, as lprint breaks it.
TEST_F(ReportTest, ContinuedHeadingsPastTheWidthBreakAsLprintBreaksThem) {
    // The values sit on both sides of each added digit: 9999 gives a heading of exactly 80
    // characters, 10000 one of 81.
    for (const int page : {999, 9999, 10000, 99999, 100000}) {
        for (const bool buffered : {false, true}) {
            SCOPED_TRACE(std::to_string(page) + (buffered ? " buffered" : " unbuffered"));
            PrintState report_ps;
            report_ps.line_width = 80;
            Report report(rt, report_ps);
            report.title = std::string(kTitle);
            report.buffered = buffered;
            report.page = page;
            // One short of the break, so "last" triggers it and "next" is the first line under the
            // new heading.
            report.line_count = kLinesPerPage - 1;
            pc.printer.output.clear();
            report_counted_line(report, "last");
            report_counted_line(report, "next");
            report_flush(report);
            const std::string got = pc.printer.output;
            EXPECT_EQ(report.page, page + 1);

            // A second report supplies the heading text, since the first one's page number has
            // already moved on. Nothing is printed through it.
            Report heading(rt, report_ps);
            heading.title = std::string(kTitle);
            heading.page = page;
            const std::string text =
                "last\r\n\r\n\r\n\r\n\r\n" + continued_page_heading(heading) + "\r\n\r\nnext\r\n";
            PrintState expected_ps;
            expected_ps.line_width = 80;
            pc.printer.output.clear();
            lprint(rt, expected_ps, text);
            EXPECT_EQ(got, pc.printer.output);
            // One line "last", four empty ones, the heading, an empty one and "next" make 8; the
            // heading's 81st character adds the ninth.
            EXPECT_EQ(printed_lines(got).size(), page >= 10000 ? 9u : 8u);
        }
    }
}

}  // namespace
}  // namespace vk::test
