// A delete run takes out exactly the lines it deletes: every other byte of the log, a
// damaged line, a Ctrl-Z and what follows it, an identification with a comma, reaches the
// new log as it stood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/run/scan.h"
#include "framework/files/log_files.h"
#include "framework/report.h"
#include "framework/setup_options.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// A piece of the log as it stands on disk, and whether the delete run takes it out.
struct Piece {
    std::string bytes;
    bool deleted = false;
};

struct CopyCase {
    const char* name;
    std::string from;  // "MM-DD-YY", or the blank date
    std::string thru;
    std::vector<Piece> log;
};

const std::string kBlank = "  -  -  ";
const char kCtrlZ = '\x1A';

Piece kept(std::string bytes) {
    return {std::move(bytes), false};
}
Piece gone(std::string bytes) {
    return {std::move(bytes), true};
}

// Twenty lines of March 1992 (ten pairs), each ended by CR LF.
std::vector<Piece> twenty_lines(bool deleted) {
    std::vector<Piece> out;
    for (int i = 0; i < 10; ++i) {
        const std::string hh = "0" + std::to_string(i);
        out.push_back({"A103-14-1992" + hh + ":00:00USER " + std::to_string(i) + "\r\n", deleted});
        out.push_back({"**03-14-1992" + hh + ":30:00\r\n", deleted});
    }
    return out;
}

std::vector<Piece> with_ctrl_z_after_ten(bool deleted) {
    std::vector<Piece> out = twenty_lines(deleted);
    out.insert(out.begin() + 10, kept(std::string(1, kCtrlZ)));
    return out;
}

std::vector<CopyCase> copy_cases() {
    std::vector<CopyCase> cases;
    // Nothing in range: the log stays byte for byte.
    cases.push_back(
        {"EmptyRangeCtrlZInTheMiddle", "01-01-80", "01-02-80", with_ctrl_z_after_ten(false)});
    cases.push_back(
        {"EmptyRangeDamagedLines",
         "01-01-80",
         "01-02-80",
         {kept("  A103-14-199209:00:00LEADING\r\n"), kept("**03-14-199209:30:00\r\n"),
          kept(std::string(5000, 'Q') + "\r\n"),
          kept(std::string("A2") + std::string(5, '\0') + "-199209:00:00\r\n"),
          kept("B103-14-199209:10:00ACME, INC\r\n"), kept("\"B103-14-199209:10:00\" TAIL\r\n"),
          kept("short\r\n"), kept("\r\n"), kept("   \r\n"), kept("C103-14-199209:00:00LF ONLY\n"),
          kept("junk\r"), kept("**03-14-199209:40:00")}});
    // The whole log in range: what the reader never reaches stays.
    cases.push_back({"OpenRangeKeepsTheCtrlZAndWhatFollows", kBlank, kBlank, [] {
                         std::vector<Piece> v = twenty_lines(false);
                         for (std::size_t i = 0; i < 10; ++i) v[i].deleted = true;
                         v.insert(v.begin() + 10, kept(std::string(1, kCtrlZ)));
                         return v;
                     }()});
    cases.push_back({"CtrlZInsideALine",
                     kBlank,
                     kBlank,
                     {gone("A103-14-199209:00:00\r\n"), gone("**03-14-199209:30:00"),
                      kept(std::string(1, kCtrlZ) + "**03-14-199209:30:00\r\nA203-15-1992\r\n")}});
    cases.push_back(
        {"DamagedLinesInRangeStay",
         "03-14-92",
         "03-14-92",
         {kept("A103-13-199209:00:00\r\n"), kept("**03-13-199209:30:00\r\n"),
          gone("  A103-14-199209:00:00LEADING\r\n"), kept(std::string(300, 'Q') + "\r\n"),
          kept("A103-14-199209:0\r\n"), gone("**03-14-199209:30:00\n"),
          kept("A203-15-199209:00:00\r"), kept("**03-15-199209:30:00")}});
    cases.push_back({"ACommaLineGoesWhole",
                     "03-14-92",
                     "03-14-92",
                     {kept("B103-13-199209:10:00ACME, INC\r\n"), kept("**03-13-199209:40:00\r\n"),
                      gone("B103-14-199209:10:00ACME, INC\r\n"), gone("**03-14-199209:40:00\r\n"),
                      kept("B103-15-199209:10:00SMITH,JONES\r\n")}});
    // Two records on one line, one kept and one deleted: the line stays, nothing is lost.
    cases.push_back(
        {"ALineWithAKeptRecordStays",
         "03-14-92",
         "03-14-92",
         {gone("A103-14-199209:00:00\r\n"), kept("**03-14-199209:30:00,A103-15-199209:00:00\r\n"),
          kept("**03-15-199209:30:00\r\n")}});
    cases.push_back({"NoFinalLineEndOnADeletedLine",
                     "03-14-92",
                     "03-14-92",
                     {kept("A103-13-199209:00:00\r\n"), gone("**03-14-199209:30:00")}});
    return cases;
}

class DeleteRunCopy : public RuntimeFixture, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(DeleteRunCopy, TakesOutExactlyTheDeletedLines) {
    const CopyCase& c = GetParam();
    std::string before;
    std::string after;
    for (const Piece& piece : c.log) {
        before += piece.bytes;
        if (!piece.deleted) after += piece.bytes;
    }
    pc.disk.rewrite_file(kLogFile, before);
    FilterFields fields = blank_filter_fields();
    fields[kModeField] = "D";
    fields[kFromField] = c.from;
    fields[kThruField] = c.thru;
    fields[kDetailField] = "Y";
    fields[kNameSummaryField] = "N";
    fields[kIdSummaryField] = "N";
    PrintState ps;
    UsageTotals totals;
    Report r(rt, ps);
    r.buffered = true;
    ASSERT_EQ(
        scan_log(pc.disk, r, prepare_run(fields, setup, MatchMode::kMatchingWord), totals, {}),
        ScanEnd::kDone);
    EXPECT_EQ(pc.disk.read_file(kLogFile), after);
    EXPECT_FALSE(pc.disk.find_first(kLogCopyFile));
}

INSTANTIATE_TEST_SUITE_P(Logs, DeleteRunCopy, ::testing::ValuesIn(copy_cases()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vk::test
