#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/run/scan.h"
#include "activitylog/usage_records.h"
#include "framework/files/log_files.h"
#include "framework/report.h"
#include "framework/setup_options.h"
#include "support/awkward_logs.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

struct NameSummaryScan : RuntimeFixture {
    PrintState ps;

    struct Outcome {
        ScanEnd end;
        UsageTotals totals;
        int polls = 0;
        std::vector<std::string> shown;
    };
    // A report run of the name summary, with the identification summary too when `with_ids`
    // (whose scan is the general one, its usage lines aside).
    Outcome run(const std::string& from, const std::string& thru, const std::string& filter,
                MatchMode mode, bool with_ids) {
        setup.option(kIdentification) = "1";
        FilterFields fields = blank_filter_fields();
        fields[kModeField] = "S";
        fields[kFromField] = from;
        fields[kThruField] = thru;
        fields[kDetailField] = "N";
        fields[kNameSummaryField] = "Y";
        fields[kIdSummaryField] = with_ids ? "Y" : "N";
        fields[kIdFilterField] = filter + std::string(14 - filter.size(), ' ');
        const RunParameters p = prepare_run(fields, setup, mode);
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
        UsageRecords usage(pc.disk, 1);
        out.end = scan_log(pc.disk, r, p, out.totals, with_ids ? &usage : nullptr, hooks);
        report_flush(r);
        return out;
    }
};

TEST_F(NameSummaryScan, CountsAndPollsAsTheGeneralScanOnAwkwardLogs) {
    const struct {
        const char* from;
        const char* thru;
        const char* filter;
        MatchMode mode;
    } runs[] = {
        {"", "", "", MatchMode::kMatchingWord},
        {"03-14-92", "03-14-92", "", MatchMode::kMatchingWord},
        {"01-01-92", "03-13-92", "", MatchMode::kMatchingWord},
        {"", "", "SMITH", MatchMode::kMatchingWord},
        {"", "", "JONES", MatchMode::kMatchingWord},
        {"", "", "S   H", MatchMode::kMatchingCharacters},
        {"", "", "**************", MatchMode::kMatchingWord},
        {"", "", "XXXXXXXXXXXXXX", MatchMode::kMatchingWord},
    };
    for (const AwkwardLog& log : awkward_logs()) {
        pc.disk.rewrite_file(kLogFile, log.text);
        for (const auto& c : runs) {
            SCOPED_TRACE(std::string(log.name) + ", from \"" + c.from + "\" thru \"" + c.thru +
                         "\", filter \"" + c.filter + "\"");
            const Outcome general = run(c.from, c.thru, c.filter, c.mode, true);
            const Outcome names = run(c.from, c.thru, c.filter, c.mode, false);
            EXPECT_EQ(names.end, general.end);
            EXPECT_EQ(names.totals.pairs, general.totals.pairs);
            EXPECT_EQ(names.totals.hours, general.totals.hours);
            for (int m = 0; m < kMainCodes; ++m) {
                for (int s = 0; s < kSubCodes; ++s) {
                    EXPECT_EQ(names.totals.at(m, s).pairs, general.totals.at(m, s).pairs)
                        << static_cast<char>('A' + m) << s;
                    EXPECT_EQ(names.totals.at(m, s).hours, general.totals.at(m, s).hours)
                        << static_cast<char>('A' + m) << s;
                }
            }
            EXPECT_EQ(names.polls, general.polls);
            EXPECT_EQ(names.shown, general.shown);
        }
    }
}

TEST_F(NameSummaryScan, TheAwkwardLogsCountSomething) {
    // The comparison above means something only where the logs hold counted pairs.
    pc.disk.rewrite_file(kLogFile, awkward_logs().back().text);
    const Outcome names = run("", "", "", MatchMode::kMatchingWord, false);
    EXPECT_EQ(names.end, ScanEnd::kDone);
    EXPECT_GT(names.totals.pairs, 3000);
}

}  // namespace
}  // namespace vk::test
