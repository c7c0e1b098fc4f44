#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/run/scan.h"
#include "activitylog/usage_file.h"
#include "activitylog/usage_records.h"
#include "framework/files/log_files.h"
#include "framework/report.h"
#include "framework/setup_options.h"
#include "support/awkward_logs.h"
#include "support/runtime_fixture.h"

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
        if (log[i] == '\x1A') {
            out.append(log, i + 1);
            break;
        }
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
    struct Run {
        const char* from;
        const char* thru;
        const char* filter;
        MatchMode mode;
        bool detail;
        bool names;
        bool ids;
        Usage where = Usage::kRecords;
    };
    struct Outcome {
        ScanEnd end = ScanEnd::kDone;
        std::string printed;
        UsageTotals totals;
        std::vector<std::string> usage;  // the usage lines, as records or the work file's
        int polls = 0;
        std::vector<std::string> shown;
    };

    Outcome scan(const std::string& log, const Run& c) {
        pc.disk.rewrite_file(kLogFile, log);
        if (pc.disk.find_first(kUsageFile)) pc.disk.delete_file(kUsageFile);
        pc.printer.output.clear();
        setup.option(kIdentification) = "1";
        FilterFields fields = blank_filter_fields();
        fields[kModeField] = "S";
        fields[kFromField] = c.from;
        fields[kThruField] = c.thru;
        fields[kDetailField] = c.detail ? "Y" : "N";
        fields[kNameSummaryField] = c.names ? "Y" : "N";
        fields[kIdSummaryField] = c.ids ? "Y" : "N";
        fields[kIdFilterField] = c.filter + std::string(14 - std::string(c.filter).size(), ' ');
        const RunParameters p = prepare_run(fields, setup, c.mode);
        Outcome out;
        ScanHooks hooks;
        hooks.lines_between_polls = 3;
        hooks.interrupt_requested = [&out] {
            ++out.polls;
            return false;
        };
        hooks.show_line = [&out](const std::string& line) { out.shown.push_back(line); };
        Report r(rt, ps);
        r.buffered = true;
        UsageRecords records(pc.disk, 1);
        out.end = scan_log(pc.disk, r, p, out.totals,
                           c.where == Usage::kRecords ? &records : nullptr, hooks);
        report_flush(r);
        out.printed = pc.printer.output;
        if (c.where == Usage::kRecords) {
            records.finish();
            UsageEntry e;
            while (records.next(e)) {
                out.usage.push_back(std::string(e.code) + std::string(e.identification) + " " +
                                    std::to_string(e.hours));
            }
        } else if (pc.disk.find_first(kUsageFile)) {
            out.usage.push_back(pc.disk.read_file(kUsageFile));
        }
        return out;
    }
};

void expect_same(const ReportScan::Outcome& got, const ReportScan::Outcome& general) {
    EXPECT_EQ(got.end, general.end);
    EXPECT_EQ(got.printed, general.printed);
    EXPECT_EQ(got.totals.pairs, general.totals.pairs);
    EXPECT_EQ(got.totals.hours, general.totals.hours);
    for (int m = 0; m < kMainCodes; ++m) {
        for (int s = 0; s < kSubCodes; ++s) {
            EXPECT_EQ(got.totals.at(m, s).pairs, general.totals.at(m, s).pairs)
                << static_cast<char>('A' + m) << s;
            EXPECT_EQ(got.totals.at(m, s).hours, general.totals.at(m, s).hours)
                << static_cast<char>('A' + m) << s;
        }
    }
    EXPECT_EQ(got.usage, general.usage);
    EXPECT_EQ(got.polls, general.polls);
    EXPECT_EQ(got.shown, general.shown);
}

TEST_F(ReportScan, PlainLinesReadInPlaceReportAsTheGeneralReading) {
    const Run runs[] = {
        {"", "", "", MatchMode::kMatchingWord, true, true, true},
        {"", "", "", MatchMode::kMatchingWord, true, false, false},
        {"", "", "", MatchMode::kMatchingWord, false, true, true},
        {"03-14-92", "03-14-92", "", MatchMode::kMatchingWord, true, true, true},
        {"01-01-92", "03-13-92", "", MatchMode::kMatchingWord, true, true, true},
        {"", "", "SMITH", MatchMode::kMatchingWord, true, true, true},
        {"", "", "S   H", MatchMode::kMatchingCharacters, true, false, true},
        {"", "", "**************", MatchMode::kMatchingWord, true, true, true},
        {"", "", "XXXXXXXXXXXXXX", MatchMode::kMatchingWord, true, true, true},
        {"", "", "", MatchMode::kMatchingWord, true, true, true, Usage::kWorkFile},
        {"03-14-92", "03-14-92", "JONES", MatchMode::kMatchingWord, false, true, true,
         Usage::kWorkFile},
    };
    for (const AwkwardLog& log : awkward_logs()) {
        const std::string general_log = each_line_indented(log.text);
        for (const Run& c : runs) {
            SCOPED_TRACE(std::string(log.name) + ", from \"" + c.from + "\" thru \"" + c.thru +
                         "\", filter \"" + c.filter + "\", detail " + (c.detail ? "Y" : "N") +
                         ", names " + (c.names ? "Y" : "N") + ", ids " + (c.ids ? "Y" : "N") +
                         (c.where == Usage::kRecords ? ", records" : ", work file"));
            const Outcome general = scan(general_log, c);
            {
                SCOPED_TRACE("as it is");
                expect_same(scan(log.text, c), general);
            }
            {
                SCOPED_TRACE("with a tail after a Ctrl-Z");
                expect_same(scan(with_tail(log.text), c), general);
            }
        }
    }
}

TEST_F(ReportScan, TheIndentedLogsReportSomething) {
    // The comparison above means something only where the general reading prints and
    // counts the lines.
    const Run all = {"", "", "", MatchMode::kMatchingWord, true, true, true};
    for (const AwkwardLog& log : awkward_logs()) {
        SCOPED_TRACE(log.name);
        const Outcome general = scan(each_line_indented(log.text), all);
        EXPECT_NE(general.printed.find("  03-14-92  "), std::string::npos);  // a detail line
    }
    const Outcome many = scan(each_line_indented(awkward_logs().back().text), all);
    EXPECT_GT(many.totals.pairs, 3000);
    EXPECT_EQ(many.usage.size(), static_cast<std::size_t>(many.totals.pairs));
}

}  // namespace
}  // namespace vk::test
