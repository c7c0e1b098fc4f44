// A delete run keeps the log as it stood before it in VKX-L002.BAK: one generation,
// readable by the owner alone, on the disk before the new log takes the log's place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "activitylog/program.h"
#include "framework/setup_options.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "support/vant_files.h"

namespace vk::test {
namespace {

const std::string kMarch = "A103-14-199209:00:00SMITH\r\n**03-14-199210:30:00\r\n";
const std::string kApril = "A104-02-199209:00:00JONES\r\n**04-02-199209:30:00\r\n";

struct LogBackup : ::testing::Test, PcWithVantFiles {
    mode_t saved_umask = ::umask(0);  // the backup is owner-only whatever the umask

    ~LogBackup() override { ::umask(saved_umask); }
    void SetUp() override {
        SetupRecord setup = colour_setup();
        setup.option(kIdentification) = "1";
        write_setup(pc, setup);
    }
    mode_t mode_of(const std::string& name) const {
        struct stat st {};
        EXPECT_EQ(::stat((pc.vant_dir() / name).c_str(), &st), 0) << name;
        return st.st_mode & 07777;
    }
    // A delete run of March 1992.
    void delete_march() {
        pc.keys.type("2").type("0301").type("92");
        pc.keys.extended(scan::kDown).type("0331").type("92");
        pc.keys.press(Key::character(ascii::kEnter)).type("Y");
    }
    void run() { ASSERT_FALSE(run_program(pc, activitylog::run_activity_log).ended); }
};

TEST_F(LogBackup, ADeleteRunKeepsTheLogAsItStoodBeforeIt) {
    write("VKX-L002", kMarch + kApril);
    delete_march();
    run();
    EXPECT_EQ(read("VKX-L002"), kApril);
    EXPECT_EQ(read("VKX-L002.BAK"), kMarch + kApril);
    EXPECT_EQ(mode_of("VKX-L002.BAK"), 0600u);
    EXPECT_FALSE(exists("VKX-X002"));
}

TEST_F(LogBackup, TheNextDeleteRunReplacesIt) {
    write("VKX-L002", kMarch + kApril);
    write("VKX-L002.BAK", "an older generation\r\n");
    ASSERT_EQ(::chmod((pc.vant_dir() / "VKX-L002.BAK").c_str(), 0644), 0);
    delete_march();
    // The second run deletes the whole log.
    pc.keys.press(Key::extended(scan::kUp)).type(" ");
    pc.keys.extended(scan::kDown).type(" ");
    pc.keys.press(Key::character(ascii::kEnter)).type("Y");
    run();
    EXPECT_EQ(read("VKX-L002"), "");
    EXPECT_EQ(read("VKX-L002.BAK"), kApril);
    EXPECT_EQ(mode_of("VKX-L002.BAK"), 0600u);
}

TEST_F(LogBackup, ARunThatFailsLeavesTheOlderBackupAlone) {
    for (const bool full_disk : {false, true}) {
        SCOPED_TRACE(full_disk ? "full disk" : "printer fails");
        write("VKX-L002", kMarch + kApril);
        write("VKX-L002.BAK", "an older generation\r\n");
        pc.printer.fail_job_ends = !full_disk;
        if (full_disk) pc.disk.faults().full_after_bytes = 60;  // the copy, not the backup
        delete_march();
        run();
        pc.disk.faults().full_after_bytes.reset();
        EXPECT_EQ(read("VKX-L002"), kMarch + kApril);
        EXPECT_EQ(read("VKX-L002.BAK"), "an older generation\r\n");
        EXPECT_FALSE(exists("VKX-X001"));
        EXPECT_FALSE(exists("VKX-X002"));
    }
}

}  // namespace
}  // namespace vk::test
