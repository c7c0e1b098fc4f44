#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/run/scan.h"
#include "activitylog/usage_records.h"
#include "framework/files/log_files.h"
#include "framework/report.h"
#include "framework/setup_options.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// A log of every kind of line a scan meets, awkward ones among plain ones.
struct AwkwardLog {
    const char* name;
    std::string text;
};

std::vector<AwkwardLog> awkward_logs() {
    const std::string a = "A103-14-199209:00:00SMITH";
    const std::string e = "**03-14-199209:45:00";
    std::vector<AwkwardLog> logs = {
        {"plain pairs", a + "\r\n" + e + "\r\nB203-14-199210:00:00\r\n**03-14-199211:30:15\r\n"},
        {"lines of 19, 20, 33, 34 and 35 characters",
         "A103-14-199209:00:0\r\nA103-14-199209:00:00\r\n**03-14-199209:10:00" +
             std::string(13, 'Q') + "\r\nC303-14-199210:00:00SMITH JONES AB\r\n" +
             "**03-14-199210:30:00SMITH JONES ABC\r\n**03-14-199210:40:00\r\n"},
        {"quoted lines", "\"" + a + "\"\r\n\"" + e + "\"junk\r\n\"A2\"\r\n" + e + "\r\n"},
        {"commas", a + ",X\r\n" + e + "\r\nB1,03-14-199210:00:00\r\n" + e + ",\r\n"},
        {"CR and LF alone", a + "\r" + e + "\n" + a + "\n\r" + e + "\r\r\n"},
        {"leading blanks", "  " + a + "\r\n " + e + "\r\n" + a + "\r\n   \r\n" + e + "\r\n"},
        {"a Ctrl-Z ends the text", a + "\r\n" + e + "\r\n" + a + "\x1A" + e + "\r\n"},
        {"a Ctrl-Z inside a line", a + "\r\n**03-14-1992\x1A" + "09:45:00\r\n"},
        {"no final line end", a + "\r\n" + e},
        {"bad dates and times", "A103-1x-199209:00:00\r\n" + e + "\r\nA199-99-999925:61:61\r\n" +
                                    e + "\r\nA103-14-1992 9:00:00\r\n**03-14-1992 9:45:0.\r\n"},
        {"pairs over a day and a year",
         "A112-31-199123:00:00\r\n**01-01-199201:30:00\r\nB102-28-199222:00:00\r\n"
         "**03-01-199202:00:00\r\nC103-14-199210:00:00\r\n**03-14-199209:00:00\r\n"},
        {"lone ends and reopened lines",
         e + "\r\n" + a + "\r\n" + a + "\r\n" + e + "\r\n" + e + "\r\nA203-14-199212:00:00\r\n"},
        {"codes that name no activity", "a103-14-199209:00:00\r\n" + e +
                                            "\r\nA903-14-199209:00:00\r\n" + e +
                                            "\r\n*A03-14-199209:00:00\r\n" + e + "\r\n"},
        {"long lines", a + std::string(100, 'Y') + "\r\n" + e + "\r\n" + a + "\r\n" + e +
                           std::string(70000, ' ') + "\r\n" + e + "\r\n"},
        {"bytes beyond ASCII", "A103-14-199209:00:00\xE9\x01 \xFF\r\n" + e + "\xE9\r\n"},
    };
    // A log past the stream's buffer, its lines of every width, so that lines lie across
    // every place a buffer refill can fall.
    std::string many;
    const char* ids[] = {"", "SMITH", "JONES", "SMITH JONES", "X", "ABCDEFGHIJKLMN"};
    for (int i = 0; i < 4000; ++i) {
        const int minute = i % 60;
        const std::string mm = (minute < 10 ? "0" : "") + std::to_string(minute);
        many += std::string{static_cast<char>('A' + i % 26), static_cast<char>('0' + i % 10)} +
                "03-14-1992" + "09:" + mm + ":00" + ids[i % 6] + (i % 7 == 0 ? "\n" : "\r\n");
        if (i % 11 != 0) many += "**03-14-199210:" + mm + ":0" + std::to_string(i % 10) + "\r\n";
        if (i % 97 == 0) many += "\"" + a + "\"\r\n";
    }
    logs.push_back({"many lines", many});
    return logs;
}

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
