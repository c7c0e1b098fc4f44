/*
 * Runs the main menu and checks its three outcomes: it hands over to another program, ends, or is
 * left waiting at the menu when the keys run out. run_program reports which one through next and
 * ended, and the tests then read the screen or the folder. Without setup data the utilities start
 * at once, so a test that wants the menu writes a setup file first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "mainmenu/menu.h"
#include "mainmenu/program.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::mainmenu;
namespace {

TEST(MainMenu, WithoutSetupDataTheUtilitiesProgramStartsAtOnce) {
    struct Case {
        const char* name;
        bool empty_file;
    } cases[] = {{"no setup file", false}, {"empty setup file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine pc;
        // The unnamed stream creates the file and closes it in the same statement, leaving it
        // without a byte.
        if (c.empty_file) std::ofstream(pc.vant_dir() / "VK5-S001");
        auto r = run_program(pc, run_main_menu);
        ASSERT_TRUE(r.next);
        // With no setup data the program name comes without a folder; started with W from a menu
        // it carries C:\VANT in front.
        EXPECT_EQ(r.next->dos_path, "VK5-B010.EXE");
    }
}

// The hand-over may fail (no utilities program in the folder): the folder is then left
// as it was found, with no empty setup file in it.
TEST(MainMenu, WithoutASetupFileItWritesNothingBeforeHandingOver) {
    HeadlessMachine pc;
    auto r = run_program(pc, run_main_menu);
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "VK5-B010.EXE");
    EXPECT_TRUE(std::filesystem::is_empty(pc.vant_dir()));
}

TEST(MainMenu, ShowsTheSystemNameAndTheActivities) {
    HeadlessMachine pc;
    SetupRecord s = colour_setup();
    s.system_name = "ACME OFFICE";
    s.activities[0].name = "Word Processing";
    // Index 0 is A, so index 21 is V. The right column begins with M on row 5, and V, nine letters
    // on, stands on row 14.
    s.activities[21].name = "Spreadsheet";
    write_setup(pc, s);
    auto r = run_program(pc, run_main_menu);
    ASSERT_FALSE(r.ended);
    EXPECT_EQ(pc.screen.row_text(1), centred("ACME OFFICE", 80));
    EXPECT_EQ(pc.screen.text_at(5, 3, 19), " A  Word Processing");
    EXPECT_EQ(pc.screen.text_at(14, 42, 15), " V  Spreadsheet");
    EXPECT_EQ(pc.screen.text_at(15, 42, 13), " W  Utilities");
    EXPECT_EQ(pc.screen.text_at(16, 42, 25), " X  Disk Operating System");
    EXPECT_EQ(pc.screen.cell(10, 80).ch, 222);
}

TEST(MainMenu, WStartsTheUtilitiesAndEscLeavesToTheHost) {
    HeadlessMachine pc;
    write_setup(pc, colour_setup());
    pc.keys.type("w");
    auto r = run_program(pc, run_main_menu);
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B010.EXE");

    pc.keys.press(Key::character(27));
    r = run_program(pc, run_main_menu);
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(r.next);
}

}  // namespace
}  // namespace vk::test
