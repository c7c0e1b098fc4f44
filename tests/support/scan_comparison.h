#pragma once
// What the tests that hold one way of reading the activity log against another share:
// logs of every kind of line a scan meets, awkward ones among plain ones, a report run's
// scan that records its polls and the lines it shows, and the totals' comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/reports/usage_totals.h"
#include "activitylog/run/filter_fields.h"
#include "activitylog/run/scan.h"
#include "activitylog/usage_records.h"
#include "framework/files/setup.h"
#include "framework/report.h"
#include "framework/runtime.h"
#include "framework/setup_options.h"

namespace vk::test {

// A log of every kind of line a scan meets, awkward ones among plain ones.
struct AwkwardLog {
    const char* name;
    std::string text;
};

inline std::vector<AwkwardLog> awkward_logs() {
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
    // Identifications of every length, an end line with something after its time too.
    std::string lengths;
    for (int k = 0; k <= 14; ++k) {
        const std::string id =
            std::string("J\x8E S-") + std::string(14, static_cast<char>('a' + k));
        lengths += "D403-14-199211:00:0" + std::to_string(k % 10) + id.substr(0, k) + "\r\n" +
                   "**03-14-199211:2" + std::to_string(k % 6) + ":00" + std::string(14 - k, 'w') +
                   "\r\n";
    }
    logs.push_back({"identifications of every length", lengths});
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

// A report run's selection.
struct ScanRun {
    const char* from;  // "MM-DD-YY", or "" for an open side
    const char* thru;
    const char* filter;  // the identification filter, "" for none
    activitylog::MatchMode mode;
    bool detail;
    bool names;
    bool ids;
};

struct ScanOutcome {
    activitylog::ScanEnd end = activitylog::ScanEnd::kDone;
    activitylog::UsageTotals totals;
    int polls = 0;  // polled every third line
    std::vector<std::string> shown;
};

// The scan of a report run on the log on `disk`, printing to `r`: the identification
// summary's usage lines go to `usage`, or without it to the work file.
inline ScanOutcome scan_for_report(Report& r, DosFs& disk, SetupRecord setup, const ScanRun& c,
                                   activitylog::UsageRecords* usage) {
    using namespace activitylog;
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
    ScanOutcome out;
    ScanHooks hooks;
    hooks.lines_between_polls = 3;
    hooks.interrupt_requested = [&out] {
        ++out.polls;
        return false;
    };
    hooks.show_line = [&out](const std::string& line) { out.shown.push_back(line); };
    out.end = scan_log(disk, r, p, out.totals, usage, hooks);
    report_flush(r);
    return out;
}

// The totals of one reading against another's, each code's named where they differ.
inline void expect_same_totals(const activitylog::UsageTotals& got,
                               const activitylog::UsageTotals& general) {
    EXPECT_EQ(got.pairs, general.pairs);
    EXPECT_EQ(got.hours, general.hours);
    for (int m = 0; m < activitylog::kMainCodes; ++m) {
        for (int s = 0; s < activitylog::kSubCodes; ++s) {
            EXPECT_EQ(got.at(m, s).pairs, general.at(m, s).pairs)
                << static_cast<char>('A' + m) << s;
            EXPECT_EQ(got.at(m, s).hours, general.at(m, s).hours)
                << static_cast<char>('A' + m) << s;
        }
    }
}

}  // namespace vk::test
