/*
 * Compares two ways a report run can read the same activity log and requires both to give the same
 * result. A log whose lines are all indented forces the general reading, which serves as the
 * reference. The log as it is, and the log with a tail behind a Ctrl-Z, must then match it in
 * printed text, totals, usage lines, polls and end state. The fixture's scan() rewrites the log on
 * the test disk, runs the report and copies the results out, so that one outcome outlives the next
 * scan. A second test makes sure that the reference is not empty, since two empty results would
 * also agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/run/scan.h"
#include "activitylog/usage_file.h"
#include "activitylog/usage_records.h"
#include "framework/files/log_files.h"
#include "framework/report.h"
#include "framework/setup_options.h"
#include "support/runtime_fixture.h"
#include "support/scan_comparison.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// The log with a Ctrl-Z after it and enough behind that to fill the stream's buffer, so
// that a report run reads every plain line of it where it lies.
std::string with_tail(const std::string& log) {
    return log + "\x1A" + std::string(9000, 'T') + "\r\n";
}

// The same lines, each after a blank: no line is plain, so a report run reads every one
// the general way, and normalising drops the blank again.
std::string each_line_indented(const std::string& log) {
    std::string out = " ";
    for (std::size_t i = 0; i < log.size(); ++i) {
        out += log[i];
        // The Ctrl-Z and what follows it are copied unchanged, with no blank put in. When the
        // Ctrl-Z is the last character, the append starts at the end of the string and adds
        // nothing.
        if (log[i] == '\x1A') {
            out.append(log, i + 1);
            break;
        }
        // A CR LF pair is one line end, so the blank waits for the LF; put between the two it
        // would split them. "A\r\nB" becomes " A\r\n B", while a CR on its own, also as the last
        // character, ends a line by itself.
        const bool line_end =
            log[i] == '\n' || (log[i] == '\r' && (i + 1 == log.size() || log[i + 1] != '\n'));
        if (line_end) out += ' ';
    }
    return out;
}

struct ReportScan : RuntimeFixture {
    PrintState ps;

    // Where the identification summary's usage lines go.
    enum class Usage { kRecords, kWorkFile };
    struct Outcome {
        ScanOutcome scan;
        std::string printed;
        std::vector<std::string> usage;  // the usage lines, as records or the work file's
    };

    // The usage file of an earlier scan is deleted and the printer output cleared first, otherwise
    // a run that writes no usage would pick up the lines of the run before it.
    Outcome scan(const std::string& log, const ScanRun& c, Usage where) {
        pc.disk.rewrite_file(kLogFile, log);
        if (pc.disk.find_first(kUsageFile)) pc.disk.delete_file(kUsageFile);
        pc.printer.output.clear();
        Report r(rt, ps);
        r.buffered = true;
        UsageRecords records(pc.disk, 1);
        Outcome out;
        // A null pointer instead of the records selects the work file as the place for the usage
        // lines.
        out.scan =
            scan_for_report(r, pc.disk, setup, c, where == Usage::kRecords ? &records : nullptr);
        out.printed = pc.printer.output;
        if (where == Usage::kRecords) {
            records.finish();
            UsageEntry e;
            while (records.next(e)) {
                out.usage.push_back(std::string(e.code) + std::string(e.identification) + " " +
                                    std::to_string(e.hours));
            }
        } else if (pc.disk.find_first(kUsageFile)) {
            // The work file is taken whole as one string, so a difference in its line ends or
            // padding counts too. Without a file the list stays empty.
            out.usage.push_back(pc.disk.read_file(kUsageFile));
        }
        return out;
    }
};

void expect_same(const ReportScan::Outcome& got, const ReportScan::Outcome& general) {
    EXPECT_EQ(got.scan.end, general.scan.end);
    EXPECT_EQ(got.printed, general.printed);
    expect_same_totals(got.scan.totals, general.scan.totals);
    EXPECT_EQ(got.usage, general.usage);
    EXPECT_EQ(got.scan.polls, general.scan.polls);
    EXPECT_EQ(got.scan.shown, general.scan.shown);
}

TEST_F(ReportScan, PlainLinesReadInPlaceReportAsTheGeneralReading) {
    const struct {
        ScanRun run;
        Usage where;
    } runs[] = {
        {{"", "", "", MatchMode::kMatchingWord, true, true, true}, Usage::kRecords},
        {{"", "", "", MatchMode::kMatchingWord, true, false, false}, Usage::kRecords},
        {{"", "", "", MatchMode::kMatchingWord, false, true, true}, Usage::kRecords},
        {{"03-14-92", "03-14-92", "", MatchMode::kMatchingWord, true, true, true}, Usage::kRecords},
        {{"01-01-92", "03-13-92", "", MatchMode::kMatchingWord, true, true, true}, Usage::kRecords},
        {{"", "", "SMITH", MatchMode::kMatchingWord, true, true, true}, Usage::kRecords},
        {{"", "", "S   H", MatchMode::kMatchingCharacters, true, false, true}, Usage::kRecords},
        {{"", "", "**************", MatchMode::kMatchingWord, true, true, true}, Usage::kRecords},
        {{"", "", "XXXXXXXXXXXXXX", MatchMode::kMatchingWord, true, true, true}, Usage::kRecords},
        {{"", "", "", MatchMode::kMatchingWord, true, true, true}, Usage::kWorkFile},
        {{"03-14-92", "03-14-92", "JONES", MatchMode::kMatchingWord, false, true, true},
         Usage::kWorkFile},
    };
    // The reference is scanned once for a log and run, then used for both variants.
    for (const AwkwardLog& log : awkward_logs()) {
        const std::string general_log = each_line_indented(log.text);
        for (const auto& [c, where] : runs) {
            SCOPED_TRACE(std::string(log.name) + ", from \"" + c.from + "\" thru \"" + c.thru +
                         "\", filter \"" + c.filter + "\", detail " + (c.detail ? "Y" : "N") +
                         ", names " + (c.names ? "Y" : "N") + ", ids " + (c.ids ? "Y" : "N") +
                         (where == Usage::kRecords ? ", records" : ", work file"));
            const Outcome general = scan(general_log, c, where);
            {
                SCOPED_TRACE("as it is");
                expect_same(scan(log.text, c, where), general);
            }
            {
                SCOPED_TRACE("with a tail after a Ctrl-Z");
                expect_same(scan(with_tail(log.text), c, where), general);
            }
        }
    }
}

TEST_F(ReportScan, TheIndentedLogsReportSomething) {
    // The comparison above means something only where the general reading prints and
    // counts the lines.
    const ScanRun all = {"", "", "", MatchMode::kMatchingWord, true, true, true};
    for (const AwkwardLog& log : awkward_logs()) {
        SCOPED_TRACE(log.name);
        const Outcome general = scan(each_line_indented(log.text), all, Usage::kRecords);
        EXPECT_NE(general.printed.find("  03-14-92  "), std::string::npos);  // a detail line
    }
    // Relies on the last of the awkward logs being one with more than 3000 pairs. Its usage list
    // must hold one record for each pair counted.
    const Outcome many = scan(each_line_indented(awkward_logs().back().text), all, Usage::kRecords);
    EXPECT_GT(many.scan.totals.pairs, 3000);
    EXPECT_EQ(many.usage.size(), static_cast<std::size_t>(many.scan.totals.pairs));
}

}  // namespace
}  // namespace vk::test
