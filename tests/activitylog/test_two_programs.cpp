// Programs of the shell that run at the same time (two terminals): a delete run and the
// appends of the main menu and the options program, two runs of the activity log
// program, and the work files a run that never ended left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "activitylog/program.h"
#include "framework/files/log_files.h"
#include "framework/screen.h"
#include "framework/setup_options.h"
#include "platform/host/host_clock.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "support/vant_files.h"

namespace vk::test {
namespace {

std::string small_log() {
    return "A103-14-199209:00:00SMITH\r\n**03-14-199210:30:00\r\n"
           "B203-14-199211:00:00\r\n**03-14-199211:15:00\r\n";
}

struct TwoPrograms : ::testing::Test, PcWithVantFiles {
    SetupRecord setup = colour_setup();

    void SetUp() override {
        setup.option(kIdentification) = "1";
        write_setup(pc, setup);
    }
    std::string message() const { return pc.screen.text_at(21, 2, 41); }
    static std::string message_window(const std::string& phrase) {
        return message_text(phrase).substr(5, 41);
    }
    // Keys of a delete run of the whole log, and of a detail report of it.
    void delete_run_keys() { pc.keys.type("2").press(Key::character(ascii::kEnter)).type("Y"); }
    void report_run_keys() {
        pc.keys.type("3").extended(scan::kDown).extended(scan::kDown);
        pc.keys.type("Y").extended(scan::kDown).type("N").extended(scan::kDown).type("N");
        pc.keys.press(Key::character(ascii::kEnter));
    }
};

TEST_F(TwoPrograms, ARunIsRefusedWhileAnotherProgramsRunGoesOn) {
    for (const bool deleting : {true, false}) {
        SCOPED_TRACE(deleting ? "delete run" : "report run");
        write("VKX-L002", small_log());
        pc.printer.output.clear();
        const FileLock other_run = lock_for_run(pc.disk, pc.clock);
        ASSERT_EQ(other_run.outcome(), LockOutcome::kLocked);
        if (deleting) {
            delete_run_keys();
        } else {
            report_run_keys();
        }
        ASSERT_FALSE(run_program(pc, activitylog::run_activity_log).ended);
        EXPECT_EQ(message(), message_window("Activity Log in Use by Another Program"));
        EXPECT_EQ(read("VKX-L002"), small_log());
        EXPECT_EQ(pc.printer.output, "") << "a refused run prints nothing";
    }
}

TEST_F(TwoPrograms, ADeleteRunIsRefusedWhileAnAppendHoldsTheLogPastItsWait) {
    write("VKX-L002", small_log());
    const FileLock append = lock_file(pc.disk, kLogFile, LockMode::kShared, pc.clock, 0);
    ASSERT_EQ(append.outcome(), LockOutcome::kLocked);
    delete_run_keys();
    ASSERT_FALSE(run_program(pc, activitylog::run_activity_log).ended);
    EXPECT_EQ(message(), message_window("Activity Log in Use by Another Program"));
    EXPECT_EQ(read("VKX-L002"), small_log());
}

TEST_F(TwoPrograms, ARunThatEndsFreesTheLogForTheNext) {
    write("VKX-L002", small_log());
    report_run_keys();
    pc.keys.press(Key::character(ascii::kEnter));
    ASSERT_FALSE(run_program(pc, activitylog::run_activity_log).ended);
    EXPECT_EQ(message(), message_window("Set Printer Top of Form"));
    EXPECT_EQ(lock_for_run(pc.disk, pc.clock).outcome(), LockOutcome::kLocked);
    EXPECT_EQ(lock_log_for_delete(pc.disk, pc.clock).outcome(), LockOutcome::kLocked);
}

// The work files of a run killed before its clean-up, and files beside them that are not.
TEST_F(TwoPrograms, ARunRemovesTheWorkFilesAnEarlierRunLeftAndNothingElse) {
    const std::vector<std::string> work = {"VKX-S003", "VKX-S004", "VKX-X001", "VKX-X002"};
    const std::vector<std::string> others = {"VKX-L001", "VK5-S005", "VKX-S003.BAK", "VKX-S0031",
                                             "VKX-X003"};
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete run" : "report run");
        write("VKX-L002", small_log());
        for (const auto& name : work) write(name, "left by a killed run\r\n");
        for (const auto& name : others) write(name, "the owner's\r\n");
        if (deleting) {
            delete_run_keys();
        } else {
            report_run_keys();
        }
        ASSERT_FALSE(run_program(pc, activitylog::run_activity_log).ended);
        for (const auto& name : work) EXPECT_FALSE(exists(name)) << name;
        for (const auto& name : others) EXPECT_EQ(read(name), "the owner's\r\n") << name;
    }
}

// The main menu appends lines the whole time a delete run of another program reads and
// replaces a large log: every line appended reaches the log, after the lines it had.
TEST_F(TwoPrograms, NoLineAppendedDuringADeleteRunIsLost) {
    std::string log;
    for (int i = 0; i < 60000; ++i) {
        log += "A103-14-199209:00:00LINE " + std::to_string(i) + "\r\n**03-14-199210:00:00\r\n";
    }
    write("VKX-L002", log);
    // A range without a line: the delete run keeps the whole log and replaces it.
    pc.keys.type("2").type("0101").type("80");
    pc.keys.extended(scan::kDown).type("0102").type("80");
    pc.keys.press(Key::character(ascii::kEnter)).type("Y");
    const pid_t delete_run = ::fork();
    if (delete_run == 0) {
        ::alarm(60);
        HostClock real_time(std::nullopt);
        Machine m = pc.machine();
        Machine child{m.screen,  m.display, m.keyboard, real_time,
                      m.speaker, m.printer, m.disk,     m.bios};
        try {
            activitylog::run_activity_log(child);
        } catch (const ScriptExhausted&) {
        }
        ::_exit(0);
    }
    ASSERT_GT(delete_run, 0);
    HostClock real_time(std::nullopt);
    std::string appended;
    int status = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "**03-15-1992" + std::to_string(10 + i / 3600 % 14) + ":" +
                                 std::to_string(10 + i / 60 % 50) + ":" +
                                 std::to_string(10 + i % 50) + "\r\n";
        try {
            append_to_log(pc.disk, real_time, kLogFile, line);
            appended += line;
        } catch (const DosError& e) {
            ADD_FAILURE() << "append " << i << ": " << e.what();
        }
        if (::waitpid(delete_run, &status, WNOHANG) == delete_run) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) ::waitpid(delete_run, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_FALSE(exists("VKX-X001"));
    const std::string after = read("VKX-L002");
    ASSERT_EQ(after.size(), log.size() + appended.size());
    EXPECT_TRUE(after == log + appended);
}

}  // namespace
}  // namespace vk::test
