/*
 * Holds two ways of scanning the log to the same outcome: the scan for the name summary by itself,
 * and the one that also gathers usage by identification. Every awkward log is written to the disk
 * and scanned both ways under eight settings of range, filter and match mode, and the end, totals,
 * polls and shown values must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/run/scan.h"
#include "activitylog/usage_records.h"
#include "framework/files/log_files.h"
#include "framework/report.h"
#include "framework/setup_options.h"
#include "support/runtime_fixture.h"
#include "support/scan_comparison.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

struct NameSummaryScan : RuntimeFixture {
    PrintState ps;

    using Outcome = ScanOutcome;
    // A report run of the name summary, with the identification summary too when `with_ids`
    // (whose scan is the general one, its usage lines aside).
    Outcome run(const char* from, const char* thru, const char* filter, MatchMode mode,
                bool with_ids) {
        // Each call has a new Report and new UsageRecords, so one scan leaves nothing in them for
        // the next, while the printer state, setup and disk are shared. The scan gets a null
        // pointer when there is no identification summary.
        Report r(rt, ps);
        r.buffered = true;
        UsageRecords usage(pc.disk, 1);
        return scan_for_report(r, pc.disk, setup, {from, thru, filter, mode, false, true, with_ids},
                               with_ids ? &usage : nullptr);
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
        // The log is replaced once here, and all sixteen scans of the eight settings read it.
        pc.disk.rewrite_file(kLogFile, log.text);
        for (const auto& c : runs) {
            SCOPED_TRACE(std::string(log.name) + ", from \"" + c.from + "\" thru \"" + c.thru +
                         "\", filter \"" + c.filter + "\"");
            const Outcome general = run(c.from, c.thru, c.filter, c.mode, true);
            const Outcome names = run(c.from, c.thru, c.filter, c.mode, false);
            EXPECT_EQ(names.end, general.end);
            expect_same_totals(names.totals, general.totals);
            // The shorter scan may not poll more or less often than the general one.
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
