// The activity log program's work files are its own: whatever stands at their names (a
// link to the log or to the setup, a second name of another file) is put aside, never
// written through, and the files it reaches stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "activitylog/program.h"
#include "activitylog/reports/id_summary.h"
#include "activitylog/usage_file.h"
#include "framework/files/log_files.h"
#include "framework/files/setup.h"
#include "framework/report.h"
#include "framework/setup_options.h"
#include "support/dos_errors.h"
#include "support/printed_lines.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += fit(l, 34) + "\r\n";
    return out;
}

// Lines as a delete run writes them back, so that one deleting nothing leaves the log
// byte for byte.
const std::string kLog = crlf({
    "A103-14-199209:00:00SMITH",
    "**03-14-199210:30:00",
    "B203-14-199211:00:00",
    "**03-14-199211:15:00",
});

enum class LinkKind { kSymbolic, kHard };

struct WorkFileLinks : ::testing::Test {
    HeadlessMachine pc;
    SetupRecord setup = colour_setup();

    void SetUp() override {
        setup.option(kIdentification) = "1";
        setup.activities[0].name = "WORD PROCESSING";
        setup.activities[1].name = "SPREADSHEET";
        write_setup(pc, setup);
        std::ofstream(pc.vant_dir() / "VKX-L002", std::ios::binary) << kLog;
    }
    std::string bytes_of(const char* name) const { return slurp(pc.vant_dir() / name); }
    void place(LinkKind kind, const char* name, const char* target) const {
        if (kind == LinkKind::kSymbolic) {
            fs::create_symlink(target, pc.vant_dir() / name);
        } else {
            fs::create_hard_link(pc.vant_dir() / target, pc.vant_dir() / name);
        }
    }
    // A usage run with the detail, name and identification reports.
    void report_run() {
        pc.keys.type("3");
        pc.keys.extended(scan::kDown).extended(scan::kDown);
        pc.keys.type("Y").extended(scan::kDown).type("Y").extended(scan::kDown).type("Y");
        pc.keys.press(Key::character(ascii::kEnter));
        ASSERT_FALSE(run_program(pc, activitylog::run_activity_log).ended);
    }
    // A delete run over a range before the log's first line: nothing is deleted.
    void delete_run() {
        pc.keys.type("2").type("0101").type("80").extended(scan::kDown).type("0102").type("80");
        pc.keys.press(Key::character(ascii::kEnter)).type("Y");
        ASSERT_FALSE(run_program(pc, activitylog::run_activity_log).ended);
    }
};

TEST_F(WorkFileLinks, NoRunWritesThroughAWorkFileName) {
    struct Case {
        LinkKind kind;
        const char* work_file;
        const char* target;
    };
    std::vector<Case> cases;
    for (const LinkKind kind : {LinkKind::kSymbolic, LinkKind::kHard}) {
        for (const char* work_file : {"VKX-S003", "VKX-S004", "VKX-X001"}) {
            for (const char* target : {"VKX-L002", "VK5-S001"}) {
                cases.push_back({kind, work_file, target});
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == LinkKind::kSymbolic ? "link" : "hard link") + " " +
                     c.work_file + " to " + c.target);
        SetUp();
        const std::string setup_bytes = bytes_of("VK5-S001");
        place(c.kind, c.work_file, c.target);

        report_run();
        EXPECT_EQ(bytes_of("VKX-L002"), kLog);
        EXPECT_EQ(bytes_of("VK5-S001"), setup_bytes);
        EXPECT_NE(pc.printer.output.find("SMITH             1    1.500"), std::string::npos)
            << "the identification summary was printed";
        EXPECT_FALSE(pc.disk.find_first(activitylog::kUsageFile));
        EXPECT_FALSE(pc.disk.find_first(activitylog::kSortedUsageFile));

        delete_run();
        EXPECT_EQ(bytes_of("VKX-L002"), kLog);
        EXPECT_EQ(bytes_of("VK5-S001"), setup_bytes);
        EXPECT_FALSE(pc.disk.find_first(kLogCopyFile));

        for (const char* name : {"VKX-S003", "VKX-S004", "VKX-X001"}) {
            fs::remove(pc.vant_dir() / name);
        }
        pc.printer.output.clear();
    }
}

// A copy that has another name outside the drive: the delete run leaves that file alone.
TEST_F(WorkFileLinks, ADeleteRunLeavesAFileOutsideTheDriveAlone) {
    const fs::path outside = pc.drive_c().parent_path() / "OWNER.DAT";
    std::ofstream(outside, std::ios::binary) << "the owner's file\r\n";
    fs::create_hard_link(outside, pc.vant_dir() / "VKX-X001");
    delete_run();
    EXPECT_EQ(slurp(outside), "the owner's file\r\n");
    EXPECT_EQ(bytes_of("VKX-L002"), kLog);
    fs::remove(outside);
}

// The usage lines are read back only from the file the run made: a link put in its place
// meanwhile is refused, so no other file's lines reach the report.
TEST_F(WorkFileLinks, TheUsageLinesAreReadBackOnlyFromTheRunsOwnFiles) {
    std::ofstream(pc.vant_dir() / "VK5-S002", std::ios::binary) << "\"SECRET\"\r\n";
    fs::create_symlink("VK5-S002", pc.vant_dir() / "VKX-S003");
    EXPECT_EQ(error_of([&] { activitylog::sort_usage_file(pc.disk, 1); }),
              DosErrorCode::kAccessDenied);
    EXPECT_FALSE(fs::exists(pc.vant_dir() / "VKX-S004"));

    fs::create_symlink("VK5-S002", pc.vant_dir() / "VKX-S004");
    activitylog::IdSummaryRequest request;
    PrintState ps;
    Runtime rt{pc.machine(), BlankPolicy::kIgnoreKey};
    Report r(rt, ps);
    EXPECT_EQ(error_of([&] {
                  (void)activitylog::print_id_summary(pc.disk, r, activitylog::HeadingFilter{},
                                                      request);
              }),
              DosErrorCode::kAccessDenied);
    EXPECT_EQ(pc.printer.output.find("SECRET"), std::string::npos);
}

// The log a delete run leaves is the owner's alone, whatever mode the old one had and
// whatever the umask.
TEST_F(WorkFileLinks, TheLogADeleteRunLeavesIsTheOwnersAlone) {
    fs::permissions(pc.vant_dir() / "VKX-L002", static_cast<fs::perms>(0666));
    const mode_t old_umask = ::umask(0);
    delete_run();
    ::umask(old_umask);
    EXPECT_EQ(bytes_of("VKX-L002"), kLog);
    struct stat st {};
    ASSERT_EQ(::stat((pc.vant_dir() / "VKX-L002").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace vk::test
