/*
 * Runs the utilities program on a headless PC and checks what it leaves on the screen, speaker and
 * disk, and which program it hands over to. A test first writes the setup file and queues the
 * keys, then calls run_program; the screen and speaker stay with the PC object and are read
 * afterwards. A run whose keys are used up while the menu still waits comes back with ended false,
 * while one that leaves the menu carries the following program in next. The first run test calls
 * start_utilities directly, and the path tests call the derivation functions on a bare setup
 * record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "utilities/menu.h"
#include "utilities/paths.h"
#include "utilities/program.h"
#include "utilities/start.h"

namespace vk::test {

using namespace vk::utilities;
namespace {

// No key is queued, so the run stops at the menu's first wait and the screen holds the freshly
// drawn menu.
TEST(UtilitiesStart, MenuScreenFrameAndItems) {
    HeadlessMachine pc;
    write_setup(pc, colour_setup());
    auto r = run_program(pc, run_utilities);
    ASSERT_FALSE(r.ended);
    const TextScreen& s = pc.screen;
    EXPECT_EQ(s.row_text(1), std::string(36, ' ') + "UTILITIES" + std::string(35, ' '));
    EXPECT_EQ(s.cell(1, 40).attr, make_attr(7, 1));
    EXPECT_EQ(s.text_at(3, 36, 10), "Sub Menu W");
    EXPECT_EQ(s.cell(3, 36).attr, make_attr(1, 3));
    const char* items[] = {"Configuration",
                           "Options",
                           "Enable Password Maintenance ............",
                           "Activity Definition",
                           "Batch File Maintenance",
                           "Activity Log Maintenance/Reports",
                           "Main/Sub Menu List"};
    // The items stand on every second row: item 1 on row 5, item 3 on row 9, item 7 on row 17.
    // That is why the password status is looked for on row 9.
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.text_at(3 + 2 * i, 3, 3), " " + std::to_string(i) + " ");
        // Just the label's own length is compared, so whatever follows it on the row does not
        // matter here.
        EXPECT_EQ(s.text_at(3 + 2 * i, 7, static_cast<int>(std::strlen(items[i - 1]))),
                  items[i - 1]);
    }
    EXPECT_EQ(s.text_at(9, 48, 31), " Password Maintenance Disabled ");
    EXPECT_EQ(s.cell(9, 48).attr, make_attr(7, 1));
    EXPECT_EQ(s.text_at(21, 3, 21), "ESC Exit to Main Menu");
    EXPECT_EQ(s.cell(21, 3).attr, make_attr(7, 1));
    // ESC fills columns 3 to 5; column 6 is the blank after it, which shows that the key's colours
    // end with the key name.
    EXPECT_EQ(s.cell(21, 6).attr, make_attr(0, 3));
    EXPECT_EQ(s.cell(12, 1).ch, 221);
    EXPECT_EQ(s.text_at(25, 32, 5), "Enter");
    EXPECT_FALSE(s.cursor_visible());
}

// The loading text is centred in 47 columns starting at column 17: 16 blanks, 47 characters and 17
// blanks make the 80 of the row.
TEST(UtilitiesStart, EscStartsTheMainMenuProgramWithItsLoadingLine) {
    HeadlessMachine pc;
    write_setup(pc, colour_setup());
    pc.keys.press(Key::character(27));
    auto r = run_program(pc, run_utilities);
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B000.EXE");
    EXPECT_EQ(pc.screen.row_text(1), std::string(16, ' ') +
                                         "              Loading Main Module              " +
                                         std::string(17, ' '));
}

TEST(UtilitiesStart, ItemsTwoAndSixStartTheOtherProgramsFromTheProgramPath) {
    struct Case {
        const char* key;
        const char* program;
        const char* loading;
    } cases[] = {
        {"2", "C:\\VANT\\VK5-B002.EXE", "            Loading Options Module             "},
        {"6", "C:\\VANT\\VK5-B006.EXE", "Loading Activity Log Maintenance/Reports Module"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        HeadlessMachine pc;
        SetupRecord s = colour_setup();
        s.option(15) = "D";  // an alternate drive never applies to these two
        write_setup(pc, s);
        // The 9 and the x are no menu items; they must be refused without ending the menu, so that
        // the digit after them still takes effect.
        pc.keys.type(std::string("9x") + c.key);
        auto r = run_program(pc, run_utilities);
        ASSERT_TRUE(r.next);
        EXPECT_EQ(r.next->dos_path, c.program);
        EXPECT_EQ(pc.screen.row_text(1).substr(16, 47), c.loading);
    }
}

// Both runs use the same PC and setup. The first finds no main program on D and falls back to C;
// the second differs only by the file created in between. Esc has to be queued again because the
// first run consumed it.
TEST(UtilitiesStart, MainProgramComesFromTheAlternateDriveOnlyWhenItLiesThere) {
    HeadlessMachine pc;
    const auto d = pc.add_drive('D');
    SetupRecord s = colour_setup();
    s.option(15) = "D";
    write_setup(pc, s);
    pc.keys.press(Key::character(27));
    EXPECT_EQ(run_program(pc, run_utilities).next->dos_path, "C:\\VANT\\VK5-B000.EXE");

    std::filesystem::create_directories(d / "VANT");
    std::ofstream(d / "VANT" / "VK5-B000.EXE") << "x";
    pc.keys.press(Key::character(27));
    EXPECT_EQ(run_program(pc, run_utilities).next->dos_path, "D:\\VANT\\VK5-B000.EXE");
}

TEST(UtilitiesStart, RefusedKeysOnlySoundThePromptTone) {
    HeadlessMachine pc;
    write_setup(pc, colour_setup());
    pc.keys.type("8Q0");
    auto r = run_program(pc, run_utilities);
    EXPECT_FALSE(r.ended);
    // Three refused keys give four tones, since the tone belongs to the wait and not to the key:
    // one wait for each of 8, Q and 0, and a last one that finds no key.
    EXPECT_EQ(pc.speaker.tones.size(), 4u) << "one tone per wait";
}

TEST(UtilitiesStart, ItemThreeSwitchesPasswordMaintenanceWhileNoSystemPasswordIsSet) {
    HeadlessMachine pc;
    SetupRecord s = colour_setup();
    s.system_password = std::string(8, ' ');
    write_setup(pc, s);
    pc.keys.type("3");
    run_program(pc, run_utilities);
    EXPECT_EQ(pc.screen.text_at(9, 7, 40), "Disable Password Maintenance ...........");
    // Enabled is followed by two blanks to fill the same 31 columns as Disabled, so no letter of
    // the longer word stays on the screen.
    EXPECT_EQ(pc.screen.text_at(9, 48, 31), " Password Maintenance Enabled  ");
    // The second run starts disabled again, so two presses go to enabled and back to disabled. Had
    // the first run's switch been kept, they would end at enabled.
    pc.keys.type("33");
    run_program(pc, run_utilities);
    EXPECT_EQ(pc.screen.text_at(9, 7, 40), "Enable Password Maintenance ............");
    EXPECT_EQ(pc.screen.text_at(9, 48, 31), " Password Maintenance Disabled ");
}

TEST(UtilitiesStart, FirstRunColoursFollowTheEquipmentWord) {
    struct Case {
        const char* name;
        Bios bios;
        int c1, c2, c4, c5;
        const char* option3;
    } cases[] = {{"colour adapter", Bios::colour(), 7, 1, 0, 3, "1"},
                 {"monochrome adapter", Bios::monochrome(), 0, 7, 7, 0, "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine pc;
        // The BIOS data is replaced before the state is built and started, because the colours are
        // chosen at the start. No setup file is written, which makes this a first run.
        pc.machine().bios = c.bios;
        utilities::UtilitiesState st(pc.machine());
        EXPECT_FALSE(utilities::start_utilities(st));
        EXPECT_TRUE(st.first_run);
        EXPECT_EQ(st.rt.colors.c1, c.c1);
        EXPECT_EQ(st.rt.colors.c2, c.c2);
        EXPECT_EQ(st.rt.colors.c4, c.c4);
        EXPECT_EQ(st.rt.colors.c5, c.c5);
        EXPECT_EQ(st.setup.option(3), c.option3);
        EXPECT_EQ(st.setup.mono_flag, c.bios.equipment_word == 0x30 ? 1 : 0);
        EXPECT_EQ(st.setup.option(12), "3");
        EXPECT_EQ(st.setup.option(10), std::string(14, ' '));
        EXPECT_EQ(st.rt.sound.sound_on, 1);
    }
}

// The file ends after three fields, so reading the next one runs past its end. The bytes are
// compared in binary mode afterwards, because a start that took the file for a missing one could
// write defaults over it.
TEST(UtilitiesStart, ADamagedSetupFileStopsTheProgramAndIsLeftAsItWas) {
    HeadlessMachine pc;
    const std::string damaged = "\"MY SHELL\"\r\n\"Word\"\r\n\"N\"\r\n";
    std::ofstream(pc.vant_dir() / "VK5-S001", std::ios::binary) << damaged;
    try {
        run_program(pc, run_utilities);
        FAIL() << "the program went on with a damaged setup file";
    } catch (const DosError& e) {
        EXPECT_EQ(e.code(), DosErrorCode::kInputPastEnd);
        EXPECT_EQ(e.file(), "VK5-S001");
        EXPECT_NE(std::string(e.what()).find("Input past end of file"), std::string::npos);
    }
    std::ifstream in(pc.vant_dir() / "VK5-S001", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

// The path form ends in a backslash and the bare form has none, except for a root such as C:\,
// which keeps it. The shell field itself changes only where a trailing backslash was dropped;
// surrounding blanks alone leave it as it was.
TEST(UtilitiesPaths, ShellDrivePathGivesBothForms) {
    struct Case {
        const char* shell;
        const char* path;
        const char* bare;
        const char* shell_after;
    } cases[] = {
        {"C:\\", "C:\\", "C:\\", "C:\\"},
        {"C:\\SHELL\\", "C:\\SHELL\\", "C:\\SHELL",
         "C:\\SHELL                                "},  // rewritten, filled to 40
        {"C:", "C:\\", "C:", "C:"},
        {"  C:\\VANT  ", "C:\\VANT\\", "C:\\VANT", "  C:\\VANT  "},
        // Longer than the field (a setup edited by hand): never cut, so it can be refused.
        {"C:\\LONGPATH\\LONGPATH\\LONGPATH\\LONGPATH\\LONGPATH\\VN\\",
         "C:\\LONGPATH\\LONGPATH\\LONGPATH\\LONGPATH\\LONGPATH\\VN\\",
         "C:\\LONGPATH\\LONGPATH\\LONGPATH\\LONGPATH\\LONGPATH\\VN",
         "C:\\LONGPATH\\LONGPATH\\LONGPATH\\LONGPATH\\LONGPATH\\VN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shell);
        SetupRecord s;
        s.shell_drive_path = c.shell;
        utilities::derive_program_paths(s);
        EXPECT_EQ(s.program_path, c.path);
        EXPECT_EQ(s.program_path_bare, c.bare);
        EXPECT_EQ(s.shell_drive_path, c.shell_after);
    }
}

TEST(UtilitiesPaths, AlternatePathTakesTheLetterAndTheProgramPath) {
    HeadlessMachine pc;
    SetupRecord s;
    s.program_path = "C:\\SHELL\\";
    s.option(15) = "E";
    utilities::derive_alternate_path(s, pc.disk);
    EXPECT_EQ(s.alternate_path, "E:\\SHELL\\");
    EXPECT_EQ(s.alternate_copy, 1);
    // The same record is used again, so a blank drive letter must clear the path and the copy flag
    // left by the call before.
    s.option(15) = " ";
    utilities::derive_alternate_path(s, pc.disk);
    EXPECT_EQ(s.alternate_path, "");
    EXPECT_EQ(s.alternate_copy, 0);
}

}  // namespace
}  // namespace vk::test
