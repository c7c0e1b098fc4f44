/*
 * Drives the batch file editor by key scripts and checks the screen and the host files it leaves:
 * F2 loads the named file, F3 saves it, F4 asks and then deletes it. A test first puts its files
 * in C:\VANT and queues its keys on an EditorSession, then run plays them until none are left. The
 * checks therefore see the state after the last key, and a key queued after run would not be
 * played. The AlternateDrive tests repeat saving and deleting with a second program folder on E:.
 */
#include <gtest/gtest.h>

#include "support/large_files.h"
#include "tests/utilities/editor/editor_session.h"

namespace vk::test {
namespace {

// Padded to the 39 columns of the message area, because message() returns them all, blanks
// included.
const std::string kNameError = "     DRIVE:PATH\\FILENAME.EXT Error     ";

TEST(BatchEditorFiles, LoadShowsEveryLineWholeAndSaveWritesTheSameFile) {
    const std::string file =
        "ECHO OFF\r\nECHO Ready, press a key\r\n  CD\\WP\r\n\r\nREM \"a, b\" c\r\nPAUSE\r\n";
    EditorSession s;
    s.write("MS.BAT", file);
    s.load("MS.BAT").keys({ext(scan::kF3)});
    auto r = s.run();
    // Still waiting for a key means the editor is on the screen, so the rows below are its own.
    ASSERT_FALSE(r.ended);
    EXPECT_EQ(s.shown_line(1), "ECHO OFF");
    EXPECT_EQ(s.shown_line(2), "ECHO Ready, press a key") << "a comma fills no second line";
    EXPECT_EQ(s.shown_line(3), "  CD\\WP") << "indentation is kept";
    EXPECT_EQ(s.shown_line(4), "");
    EXPECT_EQ(s.shown_line(5), "REM \"a, b\" c") << "quotes are kept";
    EXPECT_EQ(s.shown_line(6), "PAUSE");
    EXPECT_EQ(s.read("MS.BAT"), file) << "load and save change nothing";
    // The idle text shows that neither the load nor the save ended in an error message.
    EXPECT_EQ(s.message(), "             Message Line              ");
    EXPECT_EQ(s.pc.screen.cursor_row(), 5) << "after the load, line 1 at column 5";
    EXPECT_EQ(s.pc.screen.cursor_col(), 5);
}

TEST(BatchEditorFiles, LoadReplacesAllSixtyLinesAndShowsPageOne) {
    EditorSession s;
    s.write("LONG.BAT", numbered_lines(20));
    s.write("SHORT.BAT", "CLS\r\n");
    s.load("LONG.BAT")
        .keys({ext(scan::kPgDn), ext(scan::kCtrlHome)})
        .type("SHORT.BAT")
        .keys({ext(scan::kDel), ext(scan::kF2), ext(scan::kPgDn)});
    s.run();
    EXPECT_EQ(s.page(), "02");
    EXPECT_EQ(s.shown_line(1), "") << "line 16 of the longer file is gone";
}

TEST(BatchEditorFiles, ControlBytesOfAFileAreShownAsPcCharacters) {
    EditorSession s;
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The CR before B and the \x1A must stay inside the line; only the CR LF pair ends it.
    s.write("C.BAT", std::string("A\x01\x00\rB\x1A\r\n", 8));
    s.load("C.BAT").keys({ext(scan::kF3)});
    s.run();
    EXPECT_EQ(s.at(5, 5, 6), std::string("A\x01\x00\rB\x1A", 6));
    EXPECT_EQ(s.read("C.BAT"), std::string("A\x01\x00\rB\x1A\r\n", 8));
}

TEST(BatchEditorFiles, AFileThatDoesNotFitIsNotLoaded) {
    struct Case {
        const char* what;
        std::string content;
    };
    // Each case is one past a limit: the editor holds 60 lines of 75 characters.
    const Case cases[] = {{"61 lines", numbered_lines(61)},
                          {"a line of 76 characters", "CLS\r\n" + std::string(76, 'X') + "\r\n"}};
    for (const Case& c : cases) {
        EditorSession s;
        s.write("BIG.BAT", c.content);
        s.keys({kEnterKey}).type("KEEP").keys({ext(scan::kCtrlHome)});
        s.load("BIG.BAT");
        s.run();
        EXPECT_EQ(s.message(), "       File Too Large for Editor       ") << c.what;
        EXPECT_TRUE(s.message_blinks()) << c.what;
        EXPECT_TRUE(s.error_tone_heard()) << c.what;
        EXPECT_EQ(s.shown_line(1), "KEEP") << c.what << ": the buffer is unchanged";
        EXPECT_EQ(s.read("BIG.BAT"), c.content) << c.what;
    }
}

TEST(BatchEditorFiles, NamesThatAreNoSingleFileGiveTheNameError) {
    struct Case {
        const char* what;
        std::string name;
        Key key;
    };
    const Case cases[] = {
        {"load of a missing file", "NONE.BAT", ext(scan::kF2)},
        {"load with a wildcard", "*.BAT", ext(scan::kF2)},
        {"load with a question mark", "T?.BAT", ext(scan::kF2)},
        {"load of a folder", "SUB", ext(scan::kF2)},
        {"load of a device", "CON", ext(scan::kF2)},
        {"load of an empty name", "", ext(scan::kF2)},
        {"save with a wildcard", "*.BAT", ext(scan::kF3)},
        {"save over a folder", "SUB", ext(scan::kF3)},
        {"save to a device", "PRN", ext(scan::kF3)},
        {"save to a device named with its colon", "CON:", ext(scan::kF3)},
        {"save to a name with a colon inside", "AB:C.BAT", ext(scan::kF3)},
        {"save in a missing folder", "C:\\NOWHERE\\X.BAT", ext(scan::kF3)},
        {"save of an empty name", "", ext(scan::kF3)},
    };
    for (const Case& c : cases) {
        EditorSession s;
        // T1.BAT fits both "*.BAT" and "T?.BAT", so a wildcard wrongly taken as a match would find
        // a real file to load.
        s.write("T1.BAT", "CLS\r\n");
        std::filesystem::create_directory(s.pc.vant_dir() / "SUB");
        s.type(c.name).keys({c.key});
        s.run();
        EXPECT_EQ(s.message(), kNameError) << c.what;
        EXPECT_TRUE(s.message_blinks()) << c.what;
        EXPECT_TRUE(s.error_tone_heard()) << c.what;
        EXPECT_EQ(s.read("T1.BAT"), "CLS\r\n") << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(s.pc.vant_dir() / "SUB")) << c.what;
        // The host would accept these as ordinary file names, so a save that passed the DOS name
        // straight on would leave one of them behind.
        EXPECT_FALSE(s.exists("PRN")) << c.what;
        EXPECT_FALSE(s.exists("CON:")) << c.what;
        EXPECT_FALSE(s.exists("AB:C.BAT")) << c.what;
        EXPECT_FALSE(s.exists("*.BAT")) << c.what;
    }
}

TEST(BatchEditorFiles, SaveWritesTheLinesUpToTheLastOneWithoutTrailingBlanks) {
    EditorSession s;
    s.type("NEW.BAT").keys({kEnterKey}).type("ECHO OFF  ");
    s.keys({kEnterKey, kEnterKey}).type("PAUSE").keys({ext(scan::kF3)});
    s.run();
    EXPECT_EQ(s.read("NEW.BAT"), "ECHO OFF\r\n\r\nPAUSE\r\n");
    EXPECT_EQ(s.message(), "             Message Line              ");
    EXPECT_EQ(s.pc.screen.cursor_row(), 7) << "the cursor stays";
}

// A line is a command with its arguments, which a host program reads letter for letter;
// the file name is a DOS name and takes capitals.
TEST(BatchEditorFiles, LinesKeepTheirLettersAsTypedAndTheNameTakesCapitals) {
    EditorSession s;
    s.type("mixed.bat").keys({kEnterKey}).type("ls -lA");
    s.keys({kEnterKey}).type("vi Notes.txt").keys({ext(scan::kF3)});
    s.run();
    EXPECT_EQ(s.at(3, 28, 9), "MIXED.BAT");
    EXPECT_EQ(s.shown_line(1), "ls -lA");
    EXPECT_EQ(s.shown_line(2), "vi Notes.txt");
    EXPECT_EQ(s.read("MIXED.BAT"), "ls -lA\r\nvi Notes.txt\r\n");
}

TEST(BatchEditorFiles, SavingABlankBufferCreatesAnEmptyFile) {
    EditorSession s;
    s.type("EMPTY.BAT").keys({ext(scan::kF3)});
    s.run();
    // Must come first: read gives an empty string for a missing file too, so the next check alone
    // would prove nothing.
    ASSERT_TRUE(s.exists("EMPTY.BAT"));
    EXPECT_EQ(s.read("EMPTY.BAT"), "");
}

TEST(BatchEditorFiles, AFailedSaveLeavesTheOldFileWhole) {
    EditorSession s;
    s.write("OLD.BAT", numbered_lines(5));
    s.load("OLD.BAT").type("CHANGED").keys({ext(scan::kF3)});
    // The setup is written before the disk fault is set, and run_program is called directly,
    // because run would write the setup again on the disk that is full after 3 bytes.
    write_setup(s.pc, s.setup);
    s.pc.disk.faults().full_after_bytes = 3;
    run_program(s.pc, utilities::run_utilities);
    // All 25 bytes of the old file must survive, although the save broke off after its first few.
    EXPECT_EQ(s.read("OLD.BAT"), numbered_lines(5));
    EXPECT_EQ(s.message(), kNameError);
    EXPECT_TRUE(s.error_tone_heard());
}

TEST(BatchEditorFiles, DeleteAsksFirst) {
    struct Case {
        // One way of answering the question, with the result expected of it.
        const char* what;
        std::vector<Key> answer;
        bool deleted;
        int questions;  // prompt tones of the question
    };
    const Case cases[] = {
        {"Y deletes", {Key::character('y')}, true, 1},
        {"N keeps", {Key::character('N')}, false, 1},
        {"Esc keeps", {kEscKey}, false, 1},
        {"another key asks again",
         {Key::character('Q'), ext(scan::kF2), Key::character('Y')},
         true,
         3},
    };
    for (const Case& c : cases) {
        EditorSession s;
        s.write("D.BAT", numbered_lines(20));
        // Moves to page 2 first, so that a delete, which returns to page 1, can be told from a
        // refusal, which leaves the page alone.
        s.load("D.BAT").keys({ext(scan::kPgDn), ext(scan::kF4)});
        for (const Key& k : c.answer) s.keys({k});
        s.run();
        EXPECT_EQ(s.exists("D.BAT"), !c.deleted) << c.what;
        // Menu, editor entry, the question once per asking.
        EXPECT_EQ(s.prompt_tones(), 2 + c.questions) << c.what;
        // After a delete the editor is as on entry: page 1, an empty buffer, a blank 52-column
        // name field and the cursor at that field's start.
        if (c.deleted) {
            EXPECT_EQ(s.page(), "01") << c.what;
            EXPECT_EQ(s.at(3, 28, 52), std::string(52, ' ')) << c.what;
            EXPECT_EQ(s.at(5, 2, 3), "01 ") << c.what;
            EXPECT_EQ(s.shown_line(1), "") << c.what;
            EXPECT_EQ(s.pc.screen.cursor_row(), 3) << c.what;
            EXPECT_EQ(s.pc.screen.cursor_col(), 28) << c.what;
            EXPECT_EQ(s.message(), "             Message Line              ") << c.what;
        } else {
            EXPECT_EQ(s.page(), "02") << c.what;
            EXPECT_EQ(s.shown_line(1), "L16") << c.what;
            EXPECT_EQ(s.message(), "             Message Line              ") << c.what;
        }
    }
}

TEST(BatchEditorFiles, TheQuestionStandsInTheMessageArea) {
    EditorSession s;
    // With F4 as the last key the script runs out at the question, which therefore stays on the
    // screen.
    s.keys({ext(scan::kF4)});
    s.run();
    EXPECT_EQ(s.message(), "        Are You Sure (Y or N) ?        ");
    EXPECT_TRUE(s.message_blinks());
    EXPECT_FALSE(s.pc.screen.cursor_visible());
}

TEST(BatchEditorFiles, DeleteOfAMissingFileIsTheNameErrorAndKeepsTheBuffer) {
    EditorSession s;
    // Y is needed here as well: the question comes first, and the missing file is reported after
    // the answer.
    s.type("GONE.BAT").keys({kEnterKey}).type("KEEP").keys({ext(scan::kF4), Key::character('Y')});
    s.run();
    EXPECT_EQ(s.message(), kNameError);
    EXPECT_EQ(s.shown_line(1), "KEEP");
}

// The main menu program in E:\VANT: files are written and deleted there too.
struct AlternateDrive : ::testing::Test {
    EditorSession s;
    std::filesystem::path e_vant;
    // Changes the setup in memory only; run writes it to disk, so a test may still adjust the
    // files or the record before that.
    void SetUp() override {
        e_vant = s.pc.add_drive('E') / "VANT";
        std::filesystem::create_directories(e_vant);
        // The program's presence is what makes E:\VANT count as a second folder; its content plays
        // no part in these tests.
        std::ofstream(e_vant / "VK5-B000.EXE") << "x";
        s.setup.option(15) = "E";
        s.setup.shell_drive_path = "C:\\VANT";
    }
};

TEST_F(AlternateDrive, SaveWritesTheSecondCopy) {
    // One name with the full program path and one bare name: both mean a file in C:\VANT, so both
    // must get a copy.
    const struct {
        const char* name;
        const char* copy;  // beside E:\VANT
    } cases[] = {{"C:\\VANT\\MS.BAT", "MS.BAT"}, {"NS.BAT", "NS.BAT"}};
    for (const auto& c : cases) {
        // Ctrl-Home returns to the name field after the save, and the Del keys empty it for the
        // next name. Twenty are more than enough for the 14 characters of C:\VANT\MS.BAT.
        s.type(c.name).keys({kEnterKey}).type("CLS").keys({ext(scan::kF3), ext(scan::kCtrlHome)});
        for (int i = 0; i < 20; ++i) s.keys({ext(scan::kDel)});
    }
    s.run();
    EXPECT_EQ(s.read("MS.BAT"), "CLS\r\n");
    EXPECT_EQ(s.read_host(e_vant / "MS.BAT"), "CLS\r\n");
    EXPECT_EQ(s.read("NS.BAT"), "CLS\r\n");
    EXPECT_EQ(s.read_host(e_vant / "NS.BAT"), "CLS\r\n");
}

TEST_F(AlternateDrive, AnExplicitOtherDriveHasOneFile) {
    const auto d = s.pc.add_drive('D');
    // A path on D: lies outside the program's own folder, so the save goes there alone.
    s.type("D:\\MS.BAT").keys({kEnterKey}).type("CLS").keys({ext(scan::kF3)});
    s.run();
    EXPECT_EQ(s.read_host(d / "MS.BAT"), "CLS\r\n");
    EXPECT_FALSE(std::filesystem::exists(e_vant / "MS.BAT"));
}

TEST_F(AlternateDrive, DeleteRemovesBothFiles) {
    s.write("MS.BAT", "CLS\r\n");
    // Put there by hand, so the test does not depend on a save having made the copy.
    std::ofstream(e_vant / "MS.BAT") << "CLS\r\n";
    s.type("MS.BAT").keys({ext(scan::kF4), Key::character('Y')});
    s.run();
    EXPECT_FALSE(s.exists("MS.BAT"));
    EXPECT_FALSE(std::filesystem::exists(e_vant / "MS.BAT"));
}

TEST_F(AlternateDrive, WithoutTheMainMenuProgramThereNoCopyIsWritten) {
    std::filesystem::remove(e_vant / "VK5-B000.EXE");
    // Saves a blank buffer: whether the file exists is all that matters here.
    s.type("MS.BAT").keys({ext(scan::kF3)});
    s.run();
    EXPECT_TRUE(s.exists("MS.BAT"));
    EXPECT_FALSE(std::filesystem::exists(e_vant / "MS.BAT"));
}

TEST(BatchEditorFiles, AFileOfGigabytesIsTooLargeAndTheEditorGoesOn) {
    EditorSession s;
    // A sparse file reports its full size without its data being stored, so the test needs no
    // gigabytes of disk space.
    make_sparse_file(s.pc.vant_dir() / "BIG.BAT", kEightGigabytes);
    // The result is a wait status, so the lambda runs in a child process. A failed EXPECT there
    // would not reach this one, which is why it returns numbers: 1 for a wrong message, 2 for a
    // changed buffer, 0 for success.
    const int status = status_under_memory_limit([&] {
        s.keys({kEnterKey}).type("KEEP").keys({ext(scan::kCtrlHome)});
        s.load("BIG.BAT");
        s.run();
        if (s.message() != "       File Too Large for Editor       ") return 1;
        if (s.shown_line(1) != "KEEP") return 2;
        return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
    // The refused load must not have shortened or rewritten the file.
    EXPECT_EQ(std::filesystem::file_size(s.pc.vant_dir() / "BIG.BAT"), kEightGigabytes);
}

}  // namespace
}  // namespace vk::test
