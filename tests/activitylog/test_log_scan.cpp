/*
 * Runs the log scan over small logs on the fixture's disk and checks what it prints, what it
 * counts and what it leaves of the log. A test writes the log, adjusts the filter fields or setup
 * options, and calls run, which prepares the parameters, scans and flushes the report; the printed
 * lines, the totals and the files are then compared. Report runs only read the log, while delete
 * runs also rewrite it without the lines they take. Fields, totals and printer output live in the
 * fixture and carry over from one run to the next within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/run/scan.h"
#include "activitylog/usage_file.h"
#include "framework/files/log_files.h"
#include "framework/report.h"
#include "framework/setup_options.h"
#include "support/printed_lines.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

const std::string kSep = " " + std::string(78, '=');
// The columns are those that shown() builds, so this line stands in the report exactly under the
// log lines around it.
const std::string kMissing = "   X X  XX-XX-XX  XX:XX:XX  XXXXXXXXXXXXXX  Missing Record Error";

// The last line gets its CR LF too, so a log built here ends with a complete line. A test that
// needs an unfinished last line has to append it by hand.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A log line from its parts: codes, "MM-DD-YYYY", "HH:MM:SS", identification.
std::string at(const std::string& codes, const std::string& date, const std::string& time,
               const std::string& id = "") {
    // Nothing is checked or padded here, which lets tests write damaged lines: a time of "09:00:0"
    // gives 19 characters, one short of a full code, date and time.
    return codes + date + time + id;
}

// The report's view of a line: codes apart, two-digit year, time, identification.
std::string shown(const std::string& codes, const std::string& date, const std::string& time,
                  const std::string& id = "") {
    // The century is cut out of the date: from "03-14-1992" the first six characters "03-14-" and
    // the two at offset 8, "92", make "03-14-92". The identification is brought to 14 characters,
    // so a line without one ends in 14 blanks.
    return std::string("   ") + codes[0] + " " + codes[1] + "  " + date.substr(0, 6) +
           date.substr(8, 2) + "  " + time + "  " + fit(id, 14);
}

struct Scan : RuntimeFixture {
    PrintState ps;
    FilterFields fields = blank_filter_fields();
    UsageTotals totals;

    // The starting point is a report run with detail lines and no identification summary.
    // Identification is switched on because the filter is ignored without it; tests change single
    // fields from here.
    Scan() {
        setup.option(kIdentification) = "1";
        fields[kModeField] = "S";
        fields[kDetailField] = "Y";
        fields[kNameSummaryField] = "Y";
        fields[kIdSummaryField] = "N";
    }
    void log(const std::vector<std::string>& lines) { pc.disk.rewrite_file(kLogFile, crlf(lines)); }
    // Neither the totals nor the printer output is cleared here, so a test that scans more than
    // once and checks them must reset them before each run. Preparing the run can also write to
    // the fields, for instance an open thru date in place of a blank one.
    ScanEnd run(MatchMode mode = MatchMode::kMatchingWord, ScanHooks hooks = {}) {
        const RunParameters p = prepare_run(fields, setup, mode);
        Report r(rt, ps);
        // A buffered report may hold lines back, so the flush after the scan is what makes the
        // printer output complete for the checks. When the scan throws, that flush is not reached.
        r.buffered = true;
        const ScanEnd end = scan_log(pc.disk, r, p, totals, hooks);
        report_flush(r);
        return end;
    }
    // The report's body: what follows the heading and the three column head lines.
    std::vector<std::string> body() {
        std::vector<std::string> lines = printed_lines(pc.printer.output);
        // With fewer lines than a heading has, the skip below would run past the end. Returning
        // them all instead lets the failed comparison show what was printed.
        if (lines.size() < 9) return lines;
        return std::vector<std::string>(lines.begin() + 9, lines.end());
    }
    std::string log_text() { return pc.disk.read_file(kLogFile); }
    // The two characters of a code become indexes from zero, so A1 reads totals.at(0, 1). Only
    // codes with a letter and a digit may be passed, not the ** of an end line.
    const CodeUsage& usage(char m, char s) { return totals.at(m - 'A', s - '0'); }
};

// A digit may stand in either of the two places of the field, so "1 " and " 1" are the same
// column. The upper limit is the width of the identification: 14 is taken, and 15, zero and a
// blank field fall back to 1.
TEST_F(Scan, TheSortColumnOfARunIsOneToFourteenElseOne) {
    const struct {
        const char* field;
        int column;
    } cases[] = {
        {"1 ", 1}, {" 1", 1}, {"2 ", 2}, {"9 ", 9}, {"13", 13}, {"14", 14},
        {"15", 1}, {"99", 1}, {"0 ", 1}, {"00", 1}, {"  ", 1},  {"", 1},
    };
    for (const auto& c : cases) {
        fields[kSortColumnField] = c.field;
        EXPECT_EQ(prepare_run(fields, setup, MatchMode::kMatchingWord).sort_start_column, c.column)
            << "field \"" << c.field << "\"";
    }
}

// Option value 2 is the one that changes the label; off, blank and 1 share the plain "Total".
TEST_F(Scan, TheTotalLabelFollowsTheExpandedLogOption) {
    const struct {
        const char* option;
        const char* label;
    } cases[] = {{"1", "Total"}, {"2", "System Total"}, {"N", "Total"}, {" ", "Total"}};
    for (const auto& c : cases) {
        setup.option(kExpandedLog) = c.option;
        EXPECT_EQ(prepare_run(fields, setup, MatchMode::kMatchingWord).total_label, c.label)
            << "option 8 \"" << c.option << "\"";
    }
}

// The filter shows in the heading with MCP for matching characters, and the row of digits below
// numbers the 14 positions that this mode compares. The log's lines have no identification, so
// ACME matches neither of them, and the heading is printed all the same.
TEST_F(Scan, DetailReportHeadingByteForByte) {
    log({at("A1", "03-14-1992", "09:00:00"), at("**", "03-14-1992", "10:30:00")});
    fields[kFromField] = "03-01-92";
    fields[kIdFilterField] = "ACME          ";
    ASSERT_EQ(run(MatchMode::kMatchingCharacters), ScanEnd::kDone);
    const std::vector<std::string> lines = printed_lines(pc.printer.output);
    const std::vector<std::string> head = {
        kSep,
        " 03-14-92" + blanks(12) + "        ACTIVITY DETAIL REPORT         " +
            "           PAGE   1",
        "",
        "   ACME            MCP       03-01-92 THRU 99-99-99",
        kSep,
        "   12345678901234",
        "   M S",
        "   M M    DATE      TIME    IDENTIFICATION",
        "",
    };
    // This must stop the test when lines are missing, since taking the first nine below would
    // otherwise read past the end.
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), head);
    // The blank thru date became the open end, in the field too.
    EXPECT_EQ(fields[kThruField], "99-99-99");
}

// Word matching shows as MW, and an empty line stands where the ruler would be. The heading thus
// keeps its nine lines, which body() relies on for both kinds of run. Blank dates appear as the
// open range from 00-00-00 to 99-99-99.
TEST_F(Scan, DeletionReportHeadingShowsTheFilterWithoutTheRuler) {
    log({at("A1", "03-14-1992", "09:00:00", "ACME"), at("**", "03-14-1992", "10:30:00")});
    fields[kModeField] = "D";
    fields[kNameSummaryField] = "N";
    fields[kIdFilterField] = "ACME          ";
    ASSERT_EQ(run(), ScanEnd::kDone);
    const std::vector<std::string> lines = printed_lines(pc.printer.output);
    const std::vector<std::string> head = {
        kSep,
        " 03-14-92" + blanks(12) + "    ACTIVITY RECORD DELETION REPORT    " +
            "           PAGE   1",
        "",
        "   ACME            MW        00-00-00 THRU 99-99-99",
        kSep,
        "",
        "   M S",
        "   M M    DATE      TIME    IDENTIFICATION",
        "",
    };
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), head);
}

TEST_F(Scan, TwoPairs) {
    log({at("A1", "03-14-1992", "09:00:00"), at("**", "03-14-1992", "10:30:00"),
         at("B2", "03-14-1992", "11:00:00"), at("**", "03-14-1992", "11:15:00")});
    ASSERT_EQ(run(), ScanEnd::kDone);
    EXPECT_EQ(body(), (std::vector<std::string>{
                          shown("A1", "03-14-1992", "09:00:00"),
                          shown("**", "03-14-1992", "10:30:00"),
                          shown("B2", "03-14-1992", "11:00:00"),
                          shown("**", "03-14-1992", "11:15:00"),
                          "\f",
                      }));
    // Hours are counted in thousandths: 09:00 to 10:30 is 1500 and 11:00 to 11:15 is 250, which
    // makes the 1750 of the totals.
    EXPECT_EQ(usage('A', '1').pairs, 1);
    EXPECT_EQ(usage('A', '1').hours, 1500);
    EXPECT_EQ(usage('B', '2').hours, 250);
    EXPECT_EQ(totals.pairs, 2);
    EXPECT_EQ(totals.hours, 1750);
}

TEST_F(Scan, MissingRecordLines) {
    struct Case {
        const char* name;
        std::vector<std::string> log;
        std::vector<std::string> body;
        std::int64_t pairs;
    };
    // The error line stands where the partner should have been: after an open activity line when
    // another one follows or the log ends, and before an end line that has nothing to close. An
    // open Z0 at the end of the log is the exception and gets none. In no case does the unpaired
    // line count as a pair.
    const std::vector<Case> cases = {
        {"an activity line without its end line",
         {at("A1", "03-14-1992", "09:00:00"), at("B2", "03-14-1992", "10:00:00"),
          at("**", "03-14-1992", "10:30:00")},
         {shown("A1", "03-14-1992", "09:00:00"), kMissing, shown("B2", "03-14-1992", "10:00:00"),
          shown("**", "03-14-1992", "10:30:00"), "\f"},
         1},
        {"a log that starts with an end line",
         {at("**", "03-14-1992", "08:00:00"), at("A1", "03-14-1992", "09:00:00"),
          at("**", "03-14-1992", "10:00:00")},
         {kMissing, shown("**", "03-14-1992", "08:00:00"), shown("A1", "03-14-1992", "09:00:00"),
          shown("**", "03-14-1992", "10:00:00"), "\f"},
         1},
        {"an open shell line at the end is no error",
         {at("Z0", "03-14-1992", "09:00:00")},
         {shown("Z0", "03-14-1992", "09:00:00"), "\f"},
         0},
        {"an open activity line at the end",
         {at("C1", "03-14-1992", "09:00:00")},
         {shown("C1", "03-14-1992", "09:00:00"), kMissing, "\f"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Output and totals would otherwise pile up over the cases, and body() would still show
        // the first one's report.
        pc.printer.output.clear();
        totals = UsageTotals{};
        log(c.log);
        ASSERT_EQ(run(), ScanEnd::kDone);
        EXPECT_EQ(body(), c.body);
        EXPECT_EQ(totals.pairs, c.pairs);
    }
}

// B2 takes the place of the open A1, so the end line closes B2 alone: 10:00 to 10:30 is 500
// thousandths. With the detail field off the scan prints nothing, not even a heading, although the
// name summary field is still on.
TEST_F(Scan, OnlyTheBAndEndPairIsCounted) {
    log({at("A1", "03-14-1992", "09:00:00"), at("B2", "03-14-1992", "10:00:00"),
         at("**", "03-14-1992", "10:30:00")});
    fields[kDetailField] = "N";
    ASSERT_EQ(run(), ScanEnd::kDone);
    EXPECT_EQ(pc.printer.output, "");
    EXPECT_EQ(usage('A', '1').pairs, 0);
    EXPECT_EQ(usage('B', '2').hours, 500);
}

// A report run takes the log to be in order of date and stops at the first line past the range.
// The A2 pair of 03-20 lies inside the range but behind the lines of 04-01, so it is never
// counted. A delete run does not stop there, as the deletion test below shows.
TEST_F(Scan, ALineAfterTheThruDateEndsAReportRun) {
    log({at("A1", "03-14-1992", "09:00:00"), at("**", "03-14-1992", "10:00:00"),
         at("A1", "04-01-1992", "09:00:00"), at("**", "04-01-1992", "10:00:00"),
         at("A2", "03-20-1992", "09:00:00"), at("**", "03-20-1992", "10:00:00")});
    fields[kThruField] = "03-31-92";
    ASSERT_EQ(run(), ScanEnd::kDone);
    EXPECT_EQ(totals.pairs, 1);
    EXPECT_EQ(usage('A', '2').pairs, 0);
}

// Both ends of the range are inclusive for the whole day: the A1 pair starts at the first midnight
// and the A2 pair ends one second before the last one. The pairs of B codes lie on the days just
// outside.
TEST_F(Scan, TheRangeHoldsItsFirstAndLastDay) {
    log({at("B1", "02-29-1992", "23:00:00"), at("**", "02-29-1992", "23:30:00"),
         at("A1", "03-01-1992", "00:00:00"), at("**", "03-01-1992", "01:00:00"),
         at("A2", "03-31-1992", "22:00:00"), at("**", "03-31-1992", "23:59:59"),
         at("B2", "04-01-1992", "00:00:00"), at("**", "04-01-1992", "01:00:00")});
    fields[kFromField] = "03-01-92";
    fields[kThruField] = "03-31-92";
    ASSERT_EQ(run(), ScanEnd::kDone);
    EXPECT_EQ(totals.pairs, 2);
    EXPECT_EQ(usage('A', '1').pairs, 1) << "the first day";
    EXPECT_EQ(usage('A', '2').pairs, 1) << "the last day";
    EXPECT_EQ(usage('B', '1').pairs, 0) << "the day before";
    EXPECT_EQ(usage('B', '2').pairs, 0) << "the day after";
}

TEST_F(Scan, DeleteRunKeepsWhatLiesOutsideTheRange) {
    log({
        at("A1", "02-28-1992", "09:00:00", "SMITH"),  // before: kept
        at("**", "02-28-1992", "10:00:00"),           // before: kept
        "  " + at("B1", "03-02-1992", "09:00:00"),    // in range: gone
        at("**", "03-02-1992", "09:30:00"),           // in range: gone
        at("C1", "03-05-1992", "09:00:00"),           // unpaired in range: gone
        at("E1", "03-06-1992", "09:00:00"),           // in range, paired further on: gone
        at("A1", "03-07-1992", "09:00:0"),            // 19 characters: kept, never shown
        at("D1", "04-01-1992", "09:00:00", "JONES"),  // after: kept
        at("**", "03-31-1992", "23:00:00"),           // back in range, E1's end: gone
        at("**", "04-02-1992", "10:00:00"),           // after: kept
    });
    // The run goes on past the D1 line of 04-01, or the end line of 03-31 behind it would stay in
    // the log. Lines outside the range also leave the pairing alone: E1 remains open across D1 and
    // is closed by that end line, so no missing record line is printed for it. The blanks in front
    // of B1 do not keep it from being recognised.
    fields[kModeField] = "D";
    fields[kNameSummaryField] = "N";
    fields[kFromField] = "03-01-92";
    fields[kThruField] = "03-31-92";
    ASSERT_EQ(run(), ScanEnd::kDone);
    // What stays, stays as it stood: no line of it is rewritten, a damaged one neither.
    EXPECT_EQ(log_text(),
              crlf({at("A1", "02-28-1992", "09:00:00", "SMITH"), at("**", "02-28-1992", "10:00:00"),
                    at("A1", "03-07-1992", "09:00:0"), at("D1", "04-01-1992", "09:00:00", "JONES"),
                    at("**", "04-02-1992", "10:00:00")}));
    // The log copy is a working file, and none may be left behind once the run is done.
    EXPECT_FALSE(pc.disk.find_first(kLogCopyFile));
    // Every deleted line is marked, the lone end line too; the unpaired C1 gets its
    // missing record line.
    EXPECT_EQ(body(), (std::vector<std::string>{
                          shown("B1", "03-02-1992", "09:00:00") + "  DELETE",
                          shown("**", "03-02-1992", "09:30:00") + "  DELETE",
                          shown("C1", "03-05-1992", "09:00:00") + "  DELETE",
                          kMissing,
                          shown("E1", "03-06-1992", "09:00:00") + "  DELETE",
                          shown("**", "03-31-1992", "23:00:00") + "  DELETE",
                          "\f",
                      }));
    const std::vector<std::string> lines = printed_lines(pc.printer.output);
    EXPECT_EQ(lines[1], " 03-14-92" + blanks(12) + "    ACTIVITY RECORD DELETION REPORT    " +
                            "           PAGE   1");
}

// The filter is tried against three identified pairs and one without identification. The end lines
// are all blank, so they do not match by themselves and are counted through the open activity line
// before them. ACME as a word is found in A1 and A2, while an A in the first position fits only
// A2, since the others start with P, B or a blank.
TEST_F(Scan, FilterInBothMatchModes) {
    const std::vector<std::string> lines = {
        at("A1", "03-14-1992", "09:00:00", "PROJ ACME 12"),
        at("**", "03-14-1992", "10:00:00"),
        at("A2", "03-14-1992", "11:00:00", "ACME"),
        at("**", "03-14-1992", "12:00:00"),
        at("A3", "03-14-1992", "13:00:00", "BETA"),
        at("**", "03-14-1992", "14:00:00"),
        at("A4", "03-14-1992", "15:00:00"),
        at("**", "03-14-1992", "16:00:00"),
    };
    struct Case {
        const char* name;
        MatchMode mode;
        std::string filter;
        std::vector<char> subs;  // the A codes counted
    };
    const std::vector<Case> cases = {
        {"matching word finds it anywhere", MatchMode::kMatchingWord, "    ACME      ", {'1', '2'}},
        {"matching characters at their places",
         MatchMode::kMatchingCharacters,
         "A             ",
         {'2'}},
        {"every identified line", MatchMode::kMatchingWord, "**************", {'1', '2', '3'}},
        {"every line without one", MatchMode::kMatchingWord, "XXXXXXXXXXXXXX", {'4'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        totals = UsageTotals{};
        log(lines);
        fields[kDetailField] = "N";
        fields[kIdFilterField] = c.filter;
        ASSERT_EQ(run(c.mode), ScanEnd::kDone);
        // The number of pairs equals the number of listed codes and each of those has one pair, so
        // together the two checks also prove that no other code was counted.
        EXPECT_EQ(totals.pairs, static_cast<std::int64_t>(c.subs.size()));
        for (const char s : c.subs) EXPECT_EQ(usage('A', s).pairs, 1) << s;
    }
}

// A1 matches and stays open, so the next activity line is taken as well although BETA does not
// match ACME. It is reported behind the missing record line and pairs with the end line, which is
// why B1 counts one pair under a filter for ACME.
TEST_F(Scan, TheMatchFlagCarriesAnUnmatchedLineAfterAnOpenMatch) {
    log({at("A1", "03-14-1992", "09:00:00", "ACME"), at("B1", "03-14-1992", "10:00:00", "BETA"),
         at("**", "03-14-1992", "11:00:00")});
    fields[kIdFilterField] = "ACME          ";
    ASSERT_EQ(run(), ScanEnd::kDone);
    EXPECT_EQ(body(), (std::vector<std::string>{
                          shown("A1", "03-14-1992", "09:00:00", "ACME"),
                          kMissing,
                          shown("B1", "03-14-1992", "10:00:00", "BETA"),
                          shown("**", "03-14-1992", "11:00:00"),
                          "\f",
                      }));
    EXPECT_EQ(usage('B', '1').pairs, 1);
}

// The same filter as above would pass over BETA; with identification switched off it is ignored
// and the pair is counted.
TEST_F(Scan, FilterOffWhenIdentificationIsOff) {
    setup.option(kIdentification) = "N";
    log({at("A1", "03-14-1992", "09:00:00", "BETA"), at("**", "03-14-1992", "10:00:00")});
    fields[kIdFilterField] = "ACME          ";
    ASSERT_EQ(run(), ScanEnd::kDone);
    EXPECT_EQ(totals.pairs, 1);
}

// A usage line is 2 characters of code, 8 of hours and 14 of identification, without separators.
// The 45 seconds of C3 are 0.0125 hours, exactly half a thousandth over 0.012, and round up to
// 0.013. The hours and the fixed widths must stay as they are here, or the columns behind them
// shift.
TEST_F(Scan, UsageLinesForTheIdentificationSummary) {
    log({at("C3", "03-14-1992", "09:00:00", "SMITH"), at("**", "03-14-1992", "09:00:45"),
         at("A0", "03-14-1992", "10:00:00"), at("**", "03-14-1992", "11:30:00")});
    fields[kIdSummaryField] = "Y";
    fields[kDetailField] = "N";
    ASSERT_EQ(run(), ScanEnd::kDone);
    EXPECT_EQ(pc.disk.read_file(kUsageFile),
              crlf({"C30000.013SMITH         ", "A00001.500              "}));
}

TEST_F(Scan, DamagedLinesAreSkippedAndCountedNowhere) {
    // The text is put together by hand because crlf() would give each line a proper end. The NUL
    // bytes come from a counted string, as a plain literal would be cut at the first of them.
    std::string text = crlf({at("A1", "03-14-1992", "09:00:00")});
    text += std::string(1 << 20, 'Q') + "\r\n";                      // a 1 MB line
    text += "A2" + std::string(5, '\0') + "-1992" + "09:00:00\r\n";  // NUL bytes
    text += at("B1", "03-14-1992", "09:10:00", "X,Y") + "\r\n";      // a comma: B1 with "X"
    text += "junk\r";                                                // CR without LF
    text += at("**", "03-14-1992", "09:40:00");                      // no final line end
    pc.disk.rewrite_file(kLogFile, text);
    fields[kDetailField] = "N";
    ASSERT_EQ(run(), ScanEnd::kDone);
    // The NUL line is an activity line of its own with a date nothing can read; it
    // interrupts A1's pair, and B1 pairs with the final end line.
    EXPECT_EQ(totals.pairs, 1);
    // From 09:10 to 09:40 is 500 thousandths. The pair can only form if the lone CR ends the junk
    // line and the last line is read without a line end; otherwise the end line would be lost.
    EXPECT_EQ(usage('B', '1').pairs, 1);
    EXPECT_EQ(usage('B', '1').hours, 500);
}

TEST_F(Scan, LinesWithoutAnActivityCodeArePassedOver) {
    // Neither "a1" nor "A9" names an activity: such a line is not reported, not paired,
    // and a delete run keeps it.
    const std::string odd1 = at("a1", "03-14-1992", "09:10:00");
    const std::string odd2 = at("A9", "03-14-1992", "09:20:00");
    log({at("B1", "03-14-1992", "09:00:00"), odd1, odd2, at("**", "03-14-1992", "09:30:00")});
    // A delete run with an open range takes every line it recognises, so whatever is left in the
    // log was passed over. B1 still pairs with the end line across the two odd lines, without a
    // missing record line between them.
    fields[kModeField] = "D";
    ASSERT_EQ(run(), ScanEnd::kDone);
    EXPECT_EQ(body(), (std::vector<std::string>{
                          shown("B1", "03-14-1992", "09:00:00") + "  DELETE",
                          shown("**", "03-14-1992", "09:30:00") + "  DELETE",
                          "\f",
                      }));
    EXPECT_EQ(log_text(), crlf({odd1, odd2}));
}

// No log is written in this test. The scan reports that by its result and prints no heading, even
// though detail lines are asked for.
TEST_F(Scan, MissingLogPrintsNothing) {
    EXPECT_EQ(run(), ScanEnd::kMissingLog);
    EXPECT_EQ(pc.printer.output, "");
}

TEST_F(Scan, AnInterruptStopsAtTheNextLineAndLeavesTheLog) {
    const std::vector<std::string> lines = {at("A1", "03-14-1992", "09:00:00"),
                                            at("**", "03-14-1992", "10:00:00")};
    log(lines);
    fields[kModeField] = "D";
    int polls = 0;
    ScanHooks hooks;
    // The first poll lets the scan begin and the second stops it. The log must then still hold
    // both lines, although the run was to delete them: an interrupted run may not put a partly
    // filled copy in its place.
    hooks.interrupt_requested = [&polls] { return ++polls > 1; };
    EXPECT_EQ(run(MatchMode::kMatchingWord, hooks), ScanEnd::kInterrupted);
    EXPECT_EQ(log_text(), crlf(lines));
}

// A scan polls before its first item and then before every lines_between_polls-th, and
// shows the line read right after a poll when that item is a log line; in a delete run as
// in a report run, and whether a line lies whole in the read buffer or not.
TEST_F(Scan, PollsEveryNthItemAndShowsTheLineReadAfterEachPoll) {
    std::vector<std::string> lines;
    // The counter goes straight into the last digit of the seconds, so it must stay below ten for
    // the lines to remain valid. It also makes each line distinct, which lets the shown lines be
    // told apart.
    for (int i = 0; i < 7; ++i) {
        lines.push_back(
            at("A1", "03-14-1992", "09:00:0" + std::to_string(i), "L" + std::to_string(i)));
        lines.push_back(at("**", "03-14-1992", "10:00:0" + std::to_string(i)));
    }
    lines[4] = "too short";  // the fifth item is no log line: nothing is shown after that poll
    for (const char* mode : {"S", "D"}) {
        SCOPED_TRACE(mode);
        // The log is written anew for each mode, so the second run does not depend on what the
        // first one left.
        log(lines);
        fields[kModeField] = mode;
        int polls = 0;
        std::vector<std::string> shown_lines;
        ScanHooks hooks;
        hooks.lines_between_polls = 4;
        hooks.interrupt_requested = [&polls] {
            ++polls;
            return false;
        };
        hooks.show_line = [&shown_lines](const std::string& line) { shown_lines.push_back(line); };
        ASSERT_EQ(run(MatchMode::kMatchingWord, hooks), ScanEnd::kDone);
        // 14 items and the end of the text: polls before items 1, 5, 9 and 13.
        EXPECT_EQ(polls, 4);
        // Polls come before indexes 0, 4, 8 and 12. Index 4 is the line that was made too short,
        // which leaves three lines to show. They arrive in normalised form, padded to 34
        // characters: 20 for code, date and time and 14 for the identification.
        EXPECT_EQ(shown_lines, (std::vector<std::string>{fit(lines[0], 34), fit(lines[8], 34),
                                                         fit(lines[12], 34)}));
    }
}

TEST_F(Scan, AFullDiskDuringADeleteRunLeavesTheLogWhole) {
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) {
        lines.push_back(at("A1", "02-14-1992", "09:00:00", "LINE " + std::to_string(i)));
        lines.push_back(at("**", "02-14-1992", "10:00:00"));
    }
    log(lines);
    fields[kModeField] = "D";
    // Every line is from February and so lies before the range. All 800 must therefore be copied
    // as kept lines, about 20 KB, which is what drives the copy past the limit of 5000 bytes set
    // below. With nothing kept, the limit would not be reached.
    fields[kFromField] = "03-01-92";
    pc.disk.faults().full_after_bytes = 5000;
    // The error leaves the scan as an exception instead of a result. The log may only be replaced
    // after its copy is complete, so at this point it must still hold every line.
    EXPECT_THROW(run(), DosError);
    pc.disk.faults().full_after_bytes.reset();
    EXPECT_EQ(log_text(), crlf(lines));
}

TEST_F(Scan, PageBreaksCountEveryPrintedLine) {
    // 60 pairs: 120 lines after the heading's count of 9.
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) {
        lines.push_back(at("A1", "03-14-1992", "09:00:00"));
        lines.push_back(at("**", "03-14-1992", "10:00:00"));
    }
    // The pairs above give 60 report lines. This open line adds one more and, at the end of the
    // scan, a missing record line, so that the last page is seen to finish with the error line and
    // the form feed.
    lines.push_back(at("C1", "03-14-1992", "11:00:00"));
    log(lines);
    ASSERT_EQ(run(), ScanEnd::kDone);
    const std::vector<std::string> out = printed_lines(pc.printer.output);
    // Line count 9 + 53 lines reaches 62: the break follows the 53rd report line.
    const std::size_t first_break = 9 + 53;
    // The check covers the four empty lines, the heading and the empty line after it, all read by
    // index below.
    ASSERT_GT(out.size(), first_break + 6);
    // The page is left by empty lines, not by a form feed: 62 counted lines and these four make
    // 66. The form feed comes only once, at the end of the report.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(out[first_break + i], "");
    // A following page has a single heading line, without the separators and column heads of the
    // first. It has one blank less before the title and one more after it, so the page number
    // stays in the same columns.
    EXPECT_EQ(out[first_break + 4], " 03-14-92" + blanks(11) +
                                        "        ACTIVITY DETAIL REPORT         " +
                                        "            PAGE   2");
    EXPECT_EQ(out[first_break + 5], "");
    // The missing record line of the end step is the 61st line of the body.
    EXPECT_EQ(out[out.size() - 2], kMissing);
    EXPECT_EQ(out.back(), "\f");
}

}  // namespace
}  // namespace vk::test
