/*
 * Drives the utilities on a headless machine that has not been set up, and checks the form that
 * then asks for the drive path. Each test queues its keys first and then calls run_program, which
 * plays them. If the keys run out while the program still waits for input, the result has ended
 * false and the screen can be inspected as it stands. A successful save instead sets next to the
 * program to be started. The setup file VK5-S001 is the other output checked, line by line or byte
 * by byte.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/screen.h"
#include "framework/text.h"
#include "platform/dos_error.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "utilities/menu.h"
#include "utilities/program.h"
#include "utilities/start.h"

namespace vk::test {

using namespace vk::utilities;
namespace {

// Splits a file at each CR LF and drops the line ends. Text after the last CR LF is not returned
// but fails the check at the end: for "a\r\nb" start stops at 3 while the size is 4. An empty file
// gives no lines and passes.
std::vector<std::string> file_lines(const std::filesystem::path& p) {
    // Binary mode keeps CR LF as two bytes on every platform; text mode on Windows would turn it
    // into a bare LF and no line would be found.
    std::ifstream in(p, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i; (i = all.find("\r\n", start)) != std::string::npos; start = i + 2) {
        lines.push_back(all.substr(start, i - start));
    }
    EXPECT_EQ(start, all.size()) << "every line ends with CR LF";
    return lines;
}

struct FirstRun : ::testing::Test {
    HeadlessMachine pc;
    void backspaces(int n) {
        for (int i = 0; i < n; ++i) pc.keys.press(Key::character(8));
    }
};

TEST_F(FirstRun, TheFormAsksOnlyForTheDrivePath) {
    auto r = run_program(pc, run_utilities);
    ASSERT_FALSE(r.ended);
    const TextScreen& s = pc.screen;
    EXPECT_EQ(s.row_text(1),
              std::string(26, ' ') + "       CONFIGURATION       " + std::string(27, ' '));
    EXPECT_EQ(s.text_at(3, 2, 38), "VANTORIK Name ..................... = ");
    EXPECT_EQ(s.text_at(3, 40, 40), "VANTORIK NAME" + std::string(27, ' '));
    EXPECT_EQ(s.text_at(15, 2, 38), "Drive:Path ........................ = ");
    EXPECT_EQ(s.text_at(19, 2, 38), "System Password ................... = ");
    for (int row : {3, 7, 13}) EXPECT_EQ(s.cell(row, 1).ch, 4) << row;
    EXPECT_EQ(s.text_at(5, 40, 1), "W");
    EXPECT_EQ(s.text_at(7, 40, 21), "Utilities" + std::string(12, ' '));
    EXPECT_EQ(s.text_at(13, 40, 13), "Configuration");
    EXPECT_EQ(s.text_at(17, 40, 4), "VANT");
    EXPECT_EQ(s.text_at(21, 40, 40), "       Enter VANTORIK DRIVE:PATH        ");
    // 16 added to the foreground colour 7 makes the text blink.
    EXPECT_EQ(s.cell(21, 50).attr, make_attr(16 + 7, 0));
    EXPECT_EQ(s.text_at(21, 2, 35), " Menu/Activity Passwords will not  ");
    EXPECT_EQ(s.text_at(23, 40, 23), "ESC Save Setup and Exit");
    EXPECT_EQ(s.cursor_row(), 15);
    EXPECT_EQ(s.cursor_col(), 40);
    EXPECT_TRUE(s.cursor_visible());
}

TEST_F(FirstRun, EscNeedsTheMainMenuProgramInTheTypedDirectory) {
    pc.keys.type("c:\\nowhere").press(Key::character(27));
    auto r = run_program(pc, run_utilities);
    ASSERT_FALSE(r.ended) << "the form stays open";
    // The first six characters of the message text are not part of what is shown; the next 40 fill
    // the message field.
    EXPECT_EQ(pc.screen.text_at(21, 40, 40), message_text("DRIVE:PATH Error").substr(6, 40));
    EXPECT_EQ(pc.screen.text_at(15, 40, 10), "C:\\NOWHERE") << "typed letters become capitals";
    // file_size throws when the file is missing, so this also requires that the file is there,
    // with no bytes in it.
    EXPECT_EQ(std::filesystem::file_size(pc.vant_dir() / "VK5-S001"), 0u) << "nothing saved";
}

TEST_F(FirstRun, EnterAndUpAreRefused) {
    // Three refused keys and the tone at the start make the four tones counted below; Down is
    // refused like Enter and Up.
    pc.keys.press(Key::character(13)).extended(scan::kUp).extended(scan::kDown);
    run_program(pc, run_utilities);
    EXPECT_EQ(pc.screen.cursor_row(), 15);
    EXPECT_EQ(pc.speaker.tones.size(), 4u) << "a prompt tone at the start and after each refusal";
}

TEST_F(FirstRun, ASuccessfulSaveWritesTheFirstSetupAndStartsTheMainMenu) {
    // Esc only checks that the main menu program is there, so one byte will do. The temporary
    // stream closes at the end of the statement, before the program runs.
    std::ofstream(pc.vant_dir() / "VK5-B000.EXE") << "x";
    // The path is typed with a trailing backslash. The file keeps it without one at index 617, and
    // in both forms on the last line.
    pc.keys.type("C:\\VANT\\").press(Key::character(27));
    auto r = run_program(pc, run_utilities);
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B000.EXE");
    const auto lines = file_lines(pc.vant_dir() / "VK5-S001");
    ASSERT_EQ(lines.size(), 643u);
    EXPECT_EQ(lines[0], "\"VANTORIK NAME\"");
    EXPECT_EQ(lines[1], "\"\"");
    EXPECT_EQ(lines[617], "\"C:\\VANT\"");
    const char* options[] = {"7", "1", "1", "0",  "3", "N ", "N", "N", "N", "              ",
                             "N", "3", " ", "0 ", " ", " ",  "",  "",  "",  "",
                             "",  ""};
    for (int n = 0; n < 22; ++n) {
        EXPECT_EQ(lines[static_cast<std::size_t>(618 + n)], "\"" + std::string(options[n]) + "\"")
            << "option " << n + 1;
    }
    EXPECT_EQ(lines[640], "523.25,3.4125");
    EXPECT_EQ(lines[641], "0,0,0,0");
    EXPECT_EQ(lines[642], "\"C:\\VANT\\\",\"C:\\VANT\",\"\",\"        \"");
    EXPECT_EQ(pc.screen.row_text(1).substr(16, 47),
              "              Loading Main Module              ");
}

// A file that only looks unset stops the program before a first run can write over what
// the owner defined; the file is left as it was.
TEST_F(FirstRun, ADamagedSetupFileStopsTheProgramAndStaysUntouched) {
    SetupRecord named = colour_setup();
    named.system_name = "MY SHELL";
    named.activities[0].name = "Letters";
    named.system_password = "QZ#K$P1 ";
    const std::string whole = format_setup(named, SetupWriter::kOptions);
    std::vector<std::string> lines;
    // Cuts the text at CR LF, so that one line can be replaced below and the rest joined again
    // unchanged.
    for (std::size_t start = 0, end; (end = whole.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(whole.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 643u);
    struct Case {
        const char* name;
        int line;          // the line replaced
        const char* text;  // its new text
        DosErrorCode code;
        int named_line;  // the line the error names
    } cases[] = {
        {"a lone double quote as option 1", 619, "\"", DosErrorCode::kInvalidData, 619},
        {"two items on line 2", 2, "\"AB\",\"CD\"", DosErrorCode::kInvalidData, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A machine of its own for each case, so that no file or key is left over from the one
        // before.
        HeadlessMachine m;
        auto changed = lines;
        changed[static_cast<std::size_t>(c.line - 1)] = c.text;
        std::string text;
        for (const std::string& l : changed) text += l + "\r\n";
        { std::ofstream(m.vant_dir() / "VK5-S001", std::ios::binary) << text; }
        m.keys.type("C:\\VANT").press(Key::character(27));
        try {
            run_program(m, run_utilities);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "the program ran";
        } catch (const DosError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.file(), "VK5-S001");
            EXPECT_EQ(e.line(), c.named_line);
        }
        std::ifstream in(m.vant_dir() / "VK5-S001", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), text);
    }
}

// What the options program saves when it is started before any first run holds nothing
// to lose: the first run still comes.
TEST_F(FirstRun, TheOptionsProgramsUnsetFileStillGivesTheFirstRun) {
    SetupRecord unset;
    // Options are numbered from 1 to kOptionCount inclusive, and each is brought to its own width
    // before saving.
    for (int n = 1; n <= kOptionCount; ++n) unset.option(n) = fit("", option_width(n));
    save_setup(pc.disk, unset, SetupWriter::kOptions);
    auto r = run_program(pc, run_utilities);
    ASSERT_FALSE(r.ended);
    EXPECT_EQ(pc.screen.text_at(21, 40, 40), "       Enter VANTORIK DRIVE:PATH        ");
}

}  // namespace
}  // namespace vk::test
