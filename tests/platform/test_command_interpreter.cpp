/*
 * Runs small batch files through run_batch on a headless machine and checks how each one ended,
 * which host programs it started, and what the screen shows. The Batch fixture writes the text to
 * C:\VANT, runs it with its own shell state and keeps that state, the launches and the screen for
 * the checks afterwards. Keys must be queued before the run, since run_batch does not return until
 * the batch is over. The tests cover directories, name lookup, CALL, Ctrl+C, PAUSE and files too
 * large to hold.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "platform/command_interpreter.h"
#include "platform/headless.h"
#include "support/large_files.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first because an ofstream creates the file but not its folder.
// Binary mode keeps the CR LF pairs exactly as the test wrote them.
void write_file(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Rows are counted from 1 and searched one at a time, so a text that wraps from one row to the
// next is not found.
bool screen_holds(const TextScreen& s, std::string_view text) {
    for (int r = 1; r <= kScreenRows; ++r) {
        if (s.row_text(r).find(text) != std::string::npos) return true;
    }
    return false;
}

// The parts of a recorded launch that the tests compare: the host file that was started, its
// arguments, and the host folder it was started in.
struct Launched {
    fs::path file;
    std::vector<std::string> args;
    fs::path folder;
};

// A batch file in C:\VANT, run from there, with "mark" and "prog" on the host PATH, the
// folders C:\WORK and D:\DATA, and C:\WORK\TOOL.EXE.
struct Batch {
    HeadlessMachine pc;
    DosShellState st;
    fs::path drive_d;

    // The shell state is taken from the disk last, once drive D and the folders are in place.
    Batch() {
        drive_d = pc.add_drive('D');
        fs::create_directories(drive_d / "DATA");
        write_file(pc.drive_c() / "WORK" / "TOOL.EXE", "tool");
        pc.programs.add_path_program("mark");
        pc.programs.add_path_program("prog");
        st = DosShellState::from_disk(pc.disk);
    }
    // Writes the text under the given name and runs it. The default T.BAT matters to the tests
    // whose batch names T to call or restart itself. The shell state st is changed by the run and
    // can be read afterwards.
    BatchEnd run(std::string_view text, std::string_view name = "T.BAT") {
        write_file(pc.vant_dir() / name, text);
        return run_batch(pc.machine(), st, name);
    }
    std::vector<Launched> launched() const {
        std::vector<Launched> out;
        for (const auto& l : pc.programs.launches) out.push_back({l.file, l.args, l.folder});
        return out;
    }
};

TEST(CommandInterpreter, BatchFilesChangeDrivesAndDirectoriesAndStartPrograms) {
    // Each case runs on a fresh machine and starts in C:\VANT. An empty launched list means that
    // nothing may be started, and then args and folder are not looked at; an empty shown leaves
    // the screen unchecked.
    struct Case {
        const char* name;
        const char* batch;
        BatchEnd end;
        const char* directory;              // where the interpreter stands afterwards
        std::vector<std::string> launched;  // host file names, in order
        std::vector<std::string> args;      // of the last program
        const char* folder;                 // host folder of the last program, below the root
        const char* shown;                  // a text the screen holds afterwards
    } cases[] = {
        {"the generated batch file",
         "C:\r\nCD\\WORK\r\nMARK\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n",
         BatchEnd::kVant,
         "C:\\VANT",
         {"mark"},
         {},
         "C/WORK",
         ""},
        {"CD with a blank and a relative path",
         "CD ..\r\nCD WORK\r\nMARK\r\n",
         BatchEnd::kFinished,
         "C:\\WORK",
         {"mark"},
         {},
         "C/WORK",
         "C:\\>CD WORK"},
        {"another drive keeps its own directory",
         "D:\r\nCD\\DATA\r\nC:\r\nD:\r\nPROG ONE  TWO\r\n",
         BatchEnd::kFinished,
         "D:\\DATA",
         {"prog"},
         {"ONE", "TWO"},
         "D/DATA",
         ""},
        {"CD on another drive does not change drives",
         "CD D:\\DATA\r\nPROG\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {"prog"},
         {},
         "C/VANT",
         ""},
        {"a drive that does not exist",
         "Q:\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {},
         {},
         "",
         "Invalid drive"},
        {"a directory that does not exist",
         "CD\\NOWHERE\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {},
         {},
         "",
         "Invalid directory"},
        {".. stops at the root",
         "CD\\WORK\\..\\..\\..\r\n",
         BatchEnd::kFinished,
         "C:\\",
         {},
         {},
         "",
         ""},
        {"an unknown name, and the batch goes on",
         "NOPE\r\nMARK\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {"mark"},
         {},
         "C/VANT",
         "Bad command or file name"},
        {"a program in the current directory comes before the PATH",
         "CD\\WORK\r\nTOOL /X\r\n",
         BatchEnd::kFinished,
         "C:\\WORK",
         {"TOOL.EXE"},
         {"/X"},
         "C/WORK",
         ""},
        {"a program named by its DOS path",
         "\\WORK\\TOOL.EXE A\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {"TOOL.EXE"},
         {"A"},
         "C/VANT",
         ""},
        {"a DOS path is never looked up on the PATH",
         "\\BIN\\MARK\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {},
         {},
         "",
         "Bad command or file name"},
        {"shell characters are text",
         "MARK a;b | c $(rm -rf /) `x` >out\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {"mark"},
         {"a;b", "|", "c", "$(rm", "-rf", "/)", "`x`", ">out"},
         "C/VANT",
         ""},
        {"arguments keep the letters they were written in",
         "Mark -lA Notes.txt /Q\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {"mark"},
         {"-lA", "Notes.txt", "/Q"},
         "C/VANT",
         ""},
        {"VANT ends the batch", "VANT\r\nMARK\r\n", BatchEnd::kVant, "C:\\VANT", {}, {}, "", ""},
        {"lower case commands",
         "cd\\work\r\nmark\r\nvant\r\n",
         BatchEnd::kVant,
         "C:\\WORK",
         {"mark"},
         {},
         "C/WORK",
         ""},
        {"echo off, echo text and remarks",
         "@ECHO OFF\r\nREM not shown\r\nECHO Hello  world\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {},
         {},
         "",
         "Hello  world"},
        {"echo on shows the prompt and the line",
         "ECHO hi\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {},
         {},
         "",
         "C:\\VANT>ECHO hi"},
        {"ECHO alone tells the state",
         "@ECHO OFF\r\nECHO\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {},
         {},
         "",
         "ECHO is off"},
        {"a prompt of the owner's",
         "PROMPT $N$G\r\nREM x\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {},
         {},
         "",
         "C>REM x"},
        {"a last line without CR LF", "CD\\WORK", BatchEnd::kFinished, "C:\\WORK", {}, {}, "", ""},
        {"labels are skipped",
         ":TOP\r\nMARK\r\n",
         BatchEnd::kFinished,
         "C:\\VANT",
         {"mark"},
         {},
         "C/VANT",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Batch b;
        EXPECT_EQ(b.run(c.batch), c.end);
        EXPECT_EQ(b.st.current_directory(), c.directory);
        const auto runs = b.launched();
        // The counts must agree before the loop below indexes both lists. As an ASSERT it leaves
        // the whole test, so the cases after a mismatch are not run.
        ASSERT_EQ(runs.size(), c.launched.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].file.filename().string(), c.launched[i]);
        }
        if (!runs.empty()) {
            EXPECT_EQ(runs.back().args, c.args);
            // The folder is taken relative to the parent of drive C's host folder, so the drive
            // itself is the first part of the result: C:\WORK reads as C/WORK and D:\DATA as
            // D/DATA.
            EXPECT_EQ(fs::relative(runs.back().folder, b.pc.drive_c().parent_path()).string(),
                      c.folder);
        }
        if (*c.shown != '\0') {
            EXPECT_TRUE(screen_holds(b.pc.screen, c.shown)) << b.pc.screen.row_text(1);
        }
    }
}

TEST(CommandInterpreter, ANameWithADriveOrAFolderIsNeverLookedUpOnTheHostPath) {
    // Each name is put on the host PATH as it is written (and in lower case): a lookup
    // there would find it.
    const char* const names[] = {"C:MARK",         "\\BIN\\MARK", "WORK\\MARK", "D:\\DATA\\PROG",
                                 "..\\VANT\\MARK", ".\\MARK",     "C:\\MARK",   "D:PROG"};
    // The names cover a drive alone, a rooted path, a relative path, and both together. Each also
    // exists on the host PATH, so an empty launch list proves that the lookup never went there,
    // not merely that there was nothing to find.
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Batch b;
        b.pc.programs.add_path_program(name);
        std::string lowered = name;
        // Only A to Z are changed, by adding 32, so the backslashes, colons and dots of the name
        // stay as they are.
        for (char& ch : lowered) ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
        b.pc.programs.add_path_program(lowered);
        b.run(std::string("@") + name + "\r\n");
        EXPECT_TRUE(b.launched().empty());
        EXPECT_TRUE(screen_holds(b.pc.screen, kBadCommand));
    }
    // A DOS place is looked in: C:\WORK\TOOL.EXE is found there.
    Batch b;
    b.run("@C:\\WORK\\TOOL\r\n");
    ASSERT_EQ(b.launched().size(), 1u);
    EXPECT_EQ(b.launched()[0].file.filename().string(), "TOOL.EXE");
}

TEST(CommandInterpreter, LabelsAreNeitherRunNorShown) {
    Batch b;
    // Programs with the labels' own names stand ready on the PATH, so a label taken for a command
    // would show up as a second launch. Echo is left on for the same reason: a label that was
    // echoed would be found on the screen. A :VANT that was obeyed would end the batch with kVant.
    b.pc.programs.add_path_program(":top");
    b.pc.programs.add_path_program("top");
    EXPECT_EQ(b.run(":TOP\r\nMARK\r\n  :END here\r\n:VANT\r\n"), BatchEnd::kFinished);
    ASSERT_EQ(b.launched().size(), 1u);
    EXPECT_EQ(b.launched()[0].file.filename().string(), "mark");
    EXPECT_FALSE(screen_holds(b.pc.screen, kBadCommand));
    EXPECT_FALSE(screen_holds(b.pc.screen, ":TOP"));
    EXPECT_FALSE(screen_holds(b.pc.screen, ":END"));
}

TEST(CommandInterpreter, CallNestsSixteenDeep) {
    Batch b;
    // Each level starts mark, calls the next and, once that is back, starts prog.
    EXPECT_EQ(b.run("@MARK\r\n@CALL T\r\n@PROG\r\n"), BatchEnd::kFinished);
    // T.BAT itself is the first level, so fifteen CALLs succeed and the one made at level sixteen
    // is refused. That gives 16 starts of mark on the way in, 16 of prog on the way out, and a
    // single refusal on the screen.
    std::size_t marks = 0, progs = 0;
    for (const Launched& l : b.launched()) {
        // Each comparison adds 1 when it is true and 0 when it is not.
        marks += l.file.filename() == "mark";
        progs += l.file.filename() == "prog";
    }
    EXPECT_EQ(marks, 16u);
    EXPECT_EQ(progs, 16u) << "a refused CALL goes on with the next line";
    int refusals = 0;
    for (int r = 1; r <= kScreenRows; ++r) {
        refusals += b.pc.screen.row_text(r).find(kInsufficientMemory) != std::string::npos;
    }
    EXPECT_EQ(refusals, 1);
}

// Named without CALL, INNER replaces the running batch and control never comes back to the line
// after it. With CALL the outer batch goes on once INNER has ended.
TEST(CommandInterpreter, AnotherBatchFileTakesOverUnlessCalled) {
    Batch b;
    write_file(b.pc.vant_dir() / "INNER.BAT", "@ECHO inside\r\n");
    b.run("@ECHO OFF\r\nINNER\r\nECHO after\r\n");
    EXPECT_TRUE(screen_holds(b.pc.screen, "inside"));
    EXPECT_FALSE(screen_holds(b.pc.screen, "after"));

    Batch called;
    write_file(called.pc.vant_dir() / "INNER.BAT", "@ECHO inside\r\n");
    called.run("@ECHO OFF\r\nCALL INNER\r\nECHO after\r\n");
    EXPECT_TRUE(screen_holds(called.pc.screen, "inside"));
    EXPECT_TRUE(screen_holds(called.pc.screen, "after"));
}

// The CALL stands in the last line here, and the batch still comes to an end with a message
// instead of nesting without limit.
TEST(CommandInterpreter, ABatchThatCallsItselfStops) {
    Batch b;
    EXPECT_EQ(b.run("@CALL T\r\n"), BatchEnd::kFinished);
    EXPECT_TRUE(screen_holds(b.pc.screen, "Insufficient memory"));
}

TEST(CommandInterpreter, CtrlCEndsABatchThatRunsForever) {
    Batch b;
    // Character 3 is Ctrl+C. Both keys are queued before the run: the first breaks the loop and
    // the y answers the question, which shows it as a capital Y. The empty queue at the end proves
    // that each was used once.
    b.pc.keys.press(Key::character(3)).type("y");
    // T.BAT runs itself again and again, as DOS runs a batch file named in its own last
    // line; only the keyboard stops it.
    EXPECT_EQ(b.run("@ECHO OFF\r\nT\r\n"), BatchEnd::kFinished);
    EXPECT_TRUE(screen_holds(b.pc.screen, "Terminate batch job (Y/N)? Y"));
    EXPECT_TRUE(b.pc.keys.empty());
}

TEST(CommandInterpreter, CtrlCThatEndsAProgramAsksWhetherTheBatchGoesOn) {
    struct Case {
        const char* name;
        int exit_status;
        const char* answer;
        bool goes_on;
        bool asked;
    };
    const Case cases[] = {
        {"broken off, Y ends the batch", 128 + SIGINT, "y", false, true},
        {"broken off, N goes on", 128 + SIGINT, "n", true, true},
        {"a program's own failure is not a break", 1, "", true, false},
    };
    for (const Case& c : cases) {
        Batch b;
        // The action outlives this statement, so it holds its own copy of the status instead of a
        // reference to the case.
        const int status = c.exit_status;
        b.pc.programs.action = [status](const ProgramLaunch&) {
            return LaunchResult{true, status, 0};
        };
        b.pc.keys.type(c.answer);
        b.run("@ECHO OFF\r\nMARK\r\nECHO after\r\n");
        EXPECT_EQ(screen_holds(b.pc.screen, "Terminate batch job (Y/N)? "), c.asked) << c.name;
        EXPECT_EQ(screen_holds(b.pc.screen, "after"), c.goes_on) << c.name;
        EXPECT_TRUE(b.pc.keys.empty()) << c.name;
    }
}

// Behind the notice of a too small terminal a key does nothing unseen: PAUSE waits on, and
// Ctrl+C ends the program instead of asking a question nobody sees.
TEST(CommandInterpreter, KeysBehindTheNoticeOfATooSmallTerminal) {
    Batch b;
    b.pc.display.too_small = true;
    // If PAUSE accepted the x, ECHO would print its text before Ctrl+C was read. The x must
    // therefore be swallowed without effect, and the Ctrl+C behind it must leave run_batch as an
    // exception whose text names the key.
    b.pc.keys.type("x").press(Key::character(3));
    std::string ending;
    try {
        b.run("@ECHO OFF\r\nPAUSE\r\nECHO after\r\n");
    } catch (const std::exception& e) {
        ending = e.what();
    }
    EXPECT_NE(ending.find("Ctrl+C"), std::string::npos) << ending;
    EXPECT_FALSE(screen_holds(b.pc.screen, "Terminate batch job"));
    EXPECT_FALSE(screen_holds(b.pc.screen, "after")) << "the x went on past PAUSE";
}

TEST(CommandInterpreter, CtrlCAtPauseAsksWhetherTheBatchGoesOn) {
    Batch ended;
    // The ^C is written after the 30 characters of PAUSE's prompt, which makes 32 on row 1, and
    // the question starts on a row of its own.
    ended.pc.keys.press(Key::character(3)).type("y");
    ended.run("@ECHO OFF\r\nPAUSE\r\nECHO after\r\n");
    EXPECT_EQ(ended.pc.screen.row_text(1).substr(0, 32), "Strike a key when ready . . . ^C");
    EXPECT_EQ(ended.pc.screen.row_text(2).substr(0, 28), "Terminate batch job (Y/N)? Y");
    EXPECT_FALSE(screen_holds(ended.pc.screen, "after"));

    Batch goes_on;
    goes_on.pc.keys.press(Key::character(3)).type("n");
    goes_on.run("@ECHO OFF\r\nPAUSE\r\nECHO after\r\n");
    EXPECT_TRUE(screen_holds(goes_on.pc.screen, "after"));
    EXPECT_TRUE(goes_on.pc.keys.empty());
}

TEST(CommandInterpreter, PauseWaitsForOneKeyAndClsClears) {
    Batch b;
    // Two keys are queued for a single PAUSE, so one must be left over when the batch ends.
    b.pc.keys.type("xy");
    b.run("@ECHO OFF\r\nPAUSE\r\n");
    EXPECT_EQ(b.pc.screen.row_text(1).substr(0, 30), "Strike a key when ready . . . ");
    EXPECT_FALSE(b.pc.keys.empty());  // only one key was taken

    Batch cleared;
    // Echo is on here, so the echoed CLS line has to be cleared along with the text of the ECHO
    // before it.
    cleared.run("ECHO one\r\nCLS\r\n");
    for (int r = 1; r <= kScreenRows; ++r)
        EXPECT_EQ(cleared.pc.screen.row_text(r), std::string(80, ' '));
    EXPECT_EQ(cleared.pc.screen.cursor_row(), 1);
}

TEST(CommandInterpreter, AMissingBatchFileAndAProgramThatCannotStart) {
    Batch b;
    // run_batch is called directly because Batch::run would create the file first.
    EXPECT_EQ(run_batch(b.pc.machine(), b.st, "NONE.BAT"), BatchEnd::kFinished);
    EXPECT_TRUE(screen_holds(b.pc.screen, "Batch file missing"));

    Batch failing;
    // The false in the result says that the program was never started. The batch reports it and
    // goes on with its next line.
    failing.pc.programs.action = [](const ProgramLaunch&) { return LaunchResult{false, 0, 8}; };
    failing.run("MARK\r\nECHO next\r\n");
    EXPECT_TRUE(screen_holds(failing.pc.screen, "EXEC failure"));
    EXPECT_TRUE(screen_holds(failing.pc.screen, "next"));
}

TEST(CommandInterpreter, LongOutputScrollsTheScreen) {
    Batch b;
    std::string text = "@ECHO OFF\r\n";
    for (int i = 1; i <= 30; ++i) text += "ECHO line " + std::to_string(i) + "\r\n";
    b.run(text);
    EXPECT_EQ(b.pc.screen.row_text(24).substr(0, 7), "line 30");
    EXPECT_EQ(b.pc.screen.row_text(1).substr(0, 7), "line 7 ");
}

// A batch file is held whole while it runs; one too large for that is not run, as DOS
// refuses what does not fit in its memory, and the batch that called it goes on.
TEST(CommandInterpreter, ABatchFileTooLargeToHoldIsNotRun) {
    Batch b;
    // The file has its full length without taking that much room on the host's disk.
    make_sparse_file(b.pc.vant_dir() / "HUGE.BAT", kEightGigabytes, "MARK\r\n");
    // The checks run under the memory limit and their result comes back as a wait status, so they
    // return a number instead of using EXPECT: 1 for the wrong ending, 2 for the missing message,
    // 3 for the wrong launches. MARK from the huge file must not be among the launches, and PROG
    // after the refused CALL must be.
    const int status = status_under_memory_limit([&] {
        if (b.run("CALL HUGE\r\nPROG\r\n") != BatchEnd::kFinished) return 1;
        if (!screen_holds(b.pc.screen, "Insufficient memory")) return 2;
        const auto l = b.launched();
        if (l.size() != 1 || l[0].file.filename() != "prog") return 3;
        return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
}

}  // namespace
}  // namespace vk::test
