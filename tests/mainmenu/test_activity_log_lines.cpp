/*
 * Runs the main menu with scripted keys and checks the activity log it leaves, for the logging
 * options, the operating system entries and the log control file. The tests build a MainMenuPc,
 * set options 7 to 11, queue keys, run the program and read VKX-L002 back. A launched program
 * moves the clock on an hour, so a record that starts at 09:05 ends at 10:05. Further tests add a
 * full disk, a held lock or a failed append and check that the activity still runs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/files/log_files.h"
#include "mainmenu/main_menu_fixture.h"
#include "support/large_files.h"

namespace vk::test {
namespace {

// The clock starts at 09:05:00 on 03-14-1992; each program run takes an hour.
constexpr const char* kAt0905 = "03-14-199209:05:00";
constexpr const char* kAt1005 = "03-14-199210:05:00";

// Builds one log line with nothing between its parts: code, date, time, identification, CR LF.
// With A0 and X9 that is 2 + 10 + 8 + 2 + 2 = 24 characters.
std::string line(const std::string& codes, const char* at, const std::string& id = "") {
    return codes + at + id + "\r\n";
}

// Z0 is the shell's own record. Under total system logging it is ended before A0 begins and opened
// again after A0 ends, so the records never overlap; that makes six lines for one activity.
TEST(MainMenuLog, ActivityLinesFollowOptionsSevenToEleven) {
    struct Case {
        const char* name;
        // As the rows use them: 7 turns logging on, 8 adds other activities (1) or the total
        // system (2), 9 makes the identification optional (1) or required (2), 10 is the default
        // identification, and 11 says whether an activity without one is logged.
        const char *o7, *o8, *o9, *o10, *o11;
        const char* keys;  // after "A"; the menu is left with ESC afterwards
        bool runs;
        // The whole log expected afterwards. In the row with seventeen letters the field holds
        // fourteen: A to M stay, and N, O, P and Q land one after another on the last place, which
        // leaves Q there.
        std::string log;
    } cases[] = {
        {"basic log off", "N", "N", "N", "", "N", "", true, ""},
        {"no identification asked, unidentified logged", "Y", "N", "N", "", "Y", "", true,
         line("A0", kAt0905) + line("**", kAt1005)},
        {"no identification asked, unidentified not logged", "Y", "N", "N", "", "N", "", true, ""},
        {"the default identification", "Y", "N", "N", "DEPT 7", "N", "", true,
         line("A0", kAt0905, "DEPT 7") + line("**", kAt1005)},
        {"optional identification typed, in capitals", "Y", "N", "1", "DEPT 7", "N", "acme\r", true,
         line("A0", kAt0905, "ACME") + line("**", kAt1005)},
        {"optional identification left empty takes the default", "Y", "N", "1", "DEPT 7", "N", "\r",
         true, line("A0", kAt0905, "DEPT 7") + line("**", kAt1005)},
        {"optional identification left empty, no default, not logged", "Y", "N", "1", "", "N", "\r",
         true, ""},
        {"optional identification left empty, no default, logged", "Y", "N", "1", "", "Y", "\r",
         true, line("A0", kAt0905) + line("**", kAt1005)},
        {"required identification: empty refused, then typed", "Y", "N", "2", "DEPT 7", "N",
         "\rX9\r", true, line("A0", kAt0905, "X9") + line("**", kAt1005)},
        {"required identification: ESC cancels the start", "Y", "N", "2", "", "N", "\x1b", false,
         ""},
        {"optional identification: ESC cancels the start", "Y", "N", "1", "", "Y", "\x1b", false,
         ""},
        {"fourteen characters at most, the last overtyped", "Y", "N", "1", "", "N",
         "ABCDEFGHIJKLMNOPQ\r", true, line("A0", kAt0905, "ABCDEFGHIJKLMQ") + line("**", kAt1005)},
        {"a comma cannot be typed", "Y", "N", "1", "", "N", "A,B\r", true,
         line("A0", kAt0905, "AB") + line("**", kAt1005)},
        {"other activity logging leaves A alone", "Y", "1", "N", "", "Y", "", true,
         line("A0", kAt0905) + line("**", kAt1005)},
        {"total system: the shell's record pauses around the activity", "Y", "2", "N", "", "Y", "",
         true,
         line("Z0", kAt0905) + line("**", kAt0905) + line("A0", kAt0905) + line("**", kAt1005) +
             line("Z0", kAt1005) + line("**", kAt1005)},
        {"total system, activity not logged: the shell's record runs on", "Y", "2", "N", "", "N",
         "", true, line("Z0", kAt0905) + line("**", kAt1005)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuPc m;
        m.options(c.o7, c.o8, c.o9, c.o10, c.o11);
        // Where the row's own ESC cancels the identification prompt, the program is back at the
        // menu, and this last ESC is still needed to end it.
        m.pc.keys.type("a").type(c.keys).type("\x1b");
        const RunResult r = m.run();
        // A run that merely runs out of keys at the menu does not count as ended, so this shows
        // that the ESC was reached and acted on.
        EXPECT_TRUE(r.ended);
        EXPECT_FALSE(r.next);
        EXPECT_EQ(m.pc.programs.launches.size(), c.runs ? 1u : 0u);
        EXPECT_EQ(m.log(), c.log);
    }
}

// X6 is logged under the code Y0. X7 starts no shell here but ends the shell's record, which is
// why its row has a Z0 line and an end line at the same time.
TEST(MainMenuLog, TheOperatingSystemEntries) {
    struct Case {
        const char* name;
        const char* o8;
        const char* keys;
        int shells;
        std::string log;
    } cases[] = {
        {"X1 is not logged", "1", "x1", 1, ""},
        {"X5 is not logged", "1", "x5", 1, ""},
        {"X8 holds nothing", "1", "x8\x1b", 0, ""},
        {"X6 with other activity logging", "1", "x6", 1, line("Y0", kAt0905) + line("**", kAt1005)},
        {"X6 without expanded logging", "N", "x6", 1, ""},
        {"X6 under total system logging", "2", "x6", 1,
         line("Z0", kAt0905) + line("**", kAt0905) + line("Y0", kAt0905) + line("**", kAt1005) +
             line("Z0", kAt1005) + line("**", kAt1005)},
        {"X7 closes the shell's record", "2", "x7", 0, line("Z0", kAt0905) + line("**", kAt0905)},
        {"ESC in the X sub menu goes back to the main menu", "N", "x\x1b", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuPc m;
        // Logging is on and unidentified activities are logged, so option 8 alone decides what the
        // rows log.
        m.options("Y", c.o8, "N", "", "Y");
        m.pc.programs.shell = "/bin/testsh";
        // After an entry that starts a shell the main menu is back, and one ESC ends the program.
        // The rows with x8 and a bare x are still in the sub menu and bring an ESC of their own to
        // leave it.
        m.pc.keys.type(c.keys).type("\x1b");
        const RunResult r = m.run();
        EXPECT_TRUE(r.ended);
        ASSERT_EQ(m.pc.programs.launches.size(), static_cast<std::size_t>(c.shells));
        for (const auto& l : m.pc.programs.launches) {
            EXPECT_EQ(l.file, "/bin/testsh");
            EXPECT_TRUE(l.args.empty());
            // Compares the folders themselves, so two spellings of the same path still match.
            EXPECT_TRUE(std::filesystem::equivalent(l.folder, m.pc.vant_dir()));
        }
        EXPECT_EQ(m.log(), c.log);
    }
}

// Code 5 ends an open shell record, 4 opens one unless one is open already, and 0 does nothing. A
// code that was understood is used up: its file is gone after the run.
TEST(MainMenuLog, LogControlCodesAreActedOnOnceAndConsumed) {
    const std::string open_shell = line("Z0", "03-14-199208:00:00");
    const std::string closed = open_shell + line("**", "03-14-199208:30:00");
    struct Case {
        const char* name;
        const char* code;  // the text of VKX-L001, nullptr: no file
        const char* o8;
        std::string log_before;
        // With option 8 at 2 the ESC adds an end line itself. In the first row for code 4 the
        // start writes Z0 and leaving writes the end line, both at 09:05 because no program ran in
        // between.
        std::string log_after;  // after the start and ESC
    } cases[] = {
        {"5 closes an open shell record", " 5 ", "1", open_shell, open_shell + line("**", kAt0905)},
        {"5 with no open record writes nothing", " 5 ", "1", closed, closed},
        {"4 opens the record once", " 4 ", "2", "", line("Z0", kAt0905) + line("**", kAt0905)},
        {"an open record is not opened twice", " 4 ", "2", open_shell,
         open_shell + line("**", kAt0905)},
        {"0 changes nothing", " 0 ", "N", closed, closed},
        {"no code, total system: the record opens at the start", nullptr, "2", closed,
         closed + line("Z0", kAt0905) + line("**", kAt0905)},
        {"a damaged code is left alone", "x", "1", open_shell, open_shell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuPc m;
        m.options("Y", c.o8, "N", "", "Y");
        if (c.code) m.write("VKX-L001", std::string(c.code) + "\r\n");
        // An empty log_before means that there is no log file at all, not a file without bytes.
        if (!c.log_before.empty()) m.write("VKX-L002", c.log_before);
        m.pc.keys.type("\x1b");
        m.run();
        EXPECT_EQ(m.log(), c.log_after);
        if (c.code && std::string(c.code) != "x") {
            EXPECT_FALSE(m.exists("VKX-L001"));
        }
    }
}

TEST(MainMenuLog, AFullDiskLeavesNoTornLineAndTheActivityStillRuns) {
    MainMenuPc m;
    m.options("Y", "N", "N", "", "Y");
    m.write("VKX-L002", line("C0", "03-13-199208:00:00") + line("**", "03-13-199209:00:00"));
    const std::string before = m.log();
    // The setup file has to be in place before the fault is set. m.run() would write it afterwards
    // and could meet the full disk itself, so the program is started directly.
    write_setup(m.pc, m.setup);
    // A line without identification takes 22 bytes with its CR LF. Ten bytes let the write begin
    // but not finish, and the part written must not stay in the log.
    m.pc.disk.faults().full_after_bytes = 10;  // less than a line
    m.pc.keys.type("a");
    run_program(m.pc, mainmenu::run_main_menu);
    EXPECT_EQ(m.pc.programs.launches.size(), 1u);
    EXPECT_EQ(m.log(), before);
    // No ESC was queued, so the run stops at the menu with the message still on the screen.
    EXPECT_EQ(m.pc.screen.text_at(23, 15, 52),
              message_text("Activity Log Not Written - Disk full"));
    EXPECT_TRUE(attr_blink(m.pc.screen.cell(23, 30).attr));
}

TEST(MainMenuLog, AnAppendWaitsForADeleteRunAndGivesUpAfterItsTimeLimit) {
    MainMenuPc m;
    m.options("Y", "N", "N", "", "Y");
    m.write("VKX-L002", line("C0", "03-13-199208:00:00") + line("**", "03-13-199209:00:00"));
    const std::string before = m.log();
    write_setup(m.pc, m.setup);
    // Another program's delete run holds the log for longer than an append waits.
    const FileLock delete_run = lock_log_for_delete(m.pc.disk, m.pc.clock);
    // Without the lock the append would succeed and the checks below would say nothing about
    // waiting, so the test stops here.
    ASSERT_EQ(delete_run.outcome(), LockOutcome::kLocked);
    const DateTime start = m.pc.clock.now();
    m.pc.keys.type("a");
    run_program(m.pc, mainmenu::run_main_menu);
    EXPECT_EQ(m.pc.programs.launches.size(), 1u);
    EXPECT_EQ(m.log(), before);
    EXPECT_EQ(m.pc.screen.text_at(23, 15, 52),
              message_text("Activity Log Not Written - Sharing violation"));
    // The activity line waited its whole time limit before it gave up.
    EXPECT_GE(millis_of(m.pc.clock.now()) - millis_of(start), kAppendWaitMs);
}

TEST(MainMenuLog, NoActivityLineFollowsAShellRecordThatCouldNotBeEnded) {
    MainMenuPc m;
    m.options("Y", "2", "N", "", "Y");
    // The start opens the shell's record; the end line before the activity fails.
    m.pc.disk.faults().failing_append = 2;
    m.pc.keys.type("a").type("\x1b");
    m.run();
    EXPECT_EQ(m.pc.programs.launches.size(), 1u) << "the activity still runs";
    // An A0 line here would stand inside a shell record that has no end line yet, so it is left
    // out. The one end line comes from the ESC, at 10:05 after the activity's hour.
    EXPECT_EQ(m.log(), line("Z0", kAt0905) + line("**", kAt1005))
        << "the shell's record runs on through the activity";
}

TEST(MainMenuLog, AMissingBatchFileIsToldOnTheMenuAndNothingIsLogged) {
    MainMenuPc m;
    // Option 9 asks for an identification, yet the menu is still on the screen at the end: the
    // missing batch file is noticed before the prompt opens.
    m.options("Y", "N", "1", "", "Y");
    m.pc.keys.type("c");
    m.run();
    EXPECT_TRUE(m.pc.programs.launches.empty());
    EXPECT_EQ(m.log(), "");
    EXPECT_EQ(m.pc.screen.text_at(23, 15, 52), message_text("Missing Batch File C0.BAT"));
    EXPECT_EQ(m.pc.screen.row_text(3).substr(35, 9), "Main Menu");
}

TEST(MainMenuLog, AProgramThatIsNotFoundStillGetsItsEndLine) {
    MainMenuPc m;
    m.options("Y", "N", "N", "", "Y");
    m.write("A0.BAT", "NOPE\r\nVANT\r\n");
    m.pc.keys.type("a\x1b");
    m.run();
    EXPECT_TRUE(m.pc.programs.launches.empty());
    // The start line is in the log although NOPE was never launched, so an end line must follow or
    // the record would stay open. No program ran, so both lines carry the same time.
    EXPECT_EQ(m.log(), line("A0", kAt0905) + line("**", kAt0905));
}

// The main menu looks only at the log's last line, however long the log: with a log of
// 8 GB whose last line is the shell's open record, it starts, sees the record open and
// closes it when it is left. A log control file of gigabytes is no code, and left alone.
TEST(MainMenuLog, OnlyTheEndOfALogOfAnySizeIsRead) {
    const std::string open_shell = line("Z0", "03-14-199208:00:00");
    const std::string end_line = line("**", kAt0905);
    MainMenuPc m;
    m.options("Y", "2", "N", "", "Y");
    // The CR LF in front makes the Z0 line a line of its own after the filler. The tail lies
    // within the eight gigabytes, so the size below grows by the end line alone.
    make_sparse_file(m.pc.vant_dir() / "VKX-L002", kEightGigabytes, "\r\n" + open_shell);
    make_sparse_file(m.pc.vant_dir() / "VKX-L001", kEightGigabytes);
    // The body runs in a process of its own under a memory limit, which reading the whole log
    // would exceed. Its verdict comes back as the exit code, and the files on disk are checked
    // here afterwards.
    const int status = status_under_memory_limit([&] {
        m.pc.keys.type("\x1b");
        const RunResult r = m.run();
        return r.ended && !r.next ? 0 : 1;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
    const auto log = m.pc.vant_dir() / "VKX-L002";
    ASSERT_EQ(std::filesystem::file_size(log), kEightGigabytes + end_line.size())
        << "the open record was not seen, or not closed";
    std::ifstream in(log, std::ios::binary);
    std::string tail(open_shell.size() + end_line.size(), '\0');
    // The size is made signed before it is negated; an unsigned value would wrap to a huge offset.
    // The tail is two lines of 22 bytes, so the read starts 44 bytes before the end.
    in.seekg(-static_cast<std::streamoff>(tail.size()), std::ios::end);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    EXPECT_EQ(tail, open_shell + end_line);
    EXPECT_EQ(std::filesystem::file_size(m.pc.vant_dir() / "VKX-L001"), kEightGigabytes);
}

}  // namespace
}  // namespace vk::test
