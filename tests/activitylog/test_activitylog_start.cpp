/*
 * Runs the activity log program from its opening menu on a simulated machine and checks the menu's
 * text and colours, the match mode switch and the handover to two other programs. Keys are queued
 * first and then played by run_program: when they run out the program is still waiting, so ended
 * is false, while a handover shows in next. A test may run the program again on the same machine,
 * and it then starts at the menu once more.
 */
#include <gtest/gtest.h>

#include "activitylog/match_mode.h"
#include "activitylog/program.h"
#include "activitylog/start.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

struct ActivityLogStart : ::testing::Test {
    HeadlessMachine pc;
    void SetUp() override { write_setup(pc, colour_setup()); }
};

TEST_F(ActivityLogStart, MenuScreen) {
    auto r = run_program(pc, run_activity_log);
    ASSERT_FALSE(r.ended);
    const TextScreen& s = pc.screen;
    EXPECT_EQ(s.row_text(1),
              std::string(24, ' ') + "ACTIVITY LOG MAINTENANCE/REPORTS" + std::string(24, ' '));
    EXPECT_EQ(s.text_at(3, 39, 4), "Menu");
    const char* items[] = {"Filter Definition ......", "Maintenance", "Reports - Usage",
                           "Reports - Usage/Billing", "Billing Rate Table"};
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        // Items stand on alternate rows: item 1 on row 5, item 5 on row 13, item 7 on row 17.
        const int row = 2 * n + 3;
        EXPECT_EQ(s.text_at(row, 3, 3), " " + std::to_string(n) + " ");
        EXPECT_EQ(s.cell(row, 4).attr, make_attr(1, 3));
        // Item 1 shares its row with the match mode and is checked below. Items 6 and 7 have no
        // entry in the array, so the bound also keeps the index inside it.
        if (n <= 5 && n != 1) {
            EXPECT_EQ(s.text_at(row, 6, 1 + static_cast<int>(std::string(items[n - 1]).size())),
                      std::string(" ") + items[n - 1]);
        }
    }
    EXPECT_EQ(s.text_at(5, 7, 25), "Filter Definition ...... ");
    EXPECT_EQ(s.text_at(5, 32, 47), " Matching Word (Account, Project, User, Etc. ) ");
    EXPECT_EQ(s.cell(5, 32).attr, make_attr(7, 1));
    EXPECT_EQ(s.text_at(19, 3, 26), "F08 Exit to Utilities Menu");
    EXPECT_EQ(s.text_at(21, 3, 21), "ESC Exit to Main Menu");
}

TEST_F(ActivityLogStart, ItemOneSwitchesTheMatchMode) {
    pc.keys.type("1");
    run_program(pc, run_activity_log);
    EXPECT_EQ(pc.screen.text_at(5, 32, 47), " Matching Character(s) and Position(s)         ");
    // Two presses end on the word mode only because a new run starts in it; had the first run's
    // choice carried over, they would end on characters.
    pc.keys.type("11");
    run_program(pc, run_activity_log);
    EXPECT_EQ(pc.screen.text_at(5, 32, 47), " Matching Word (Account, Project, User, Etc. ) ");
}

TEST_F(ActivityLogStart, F8AndEscHandOverAndAPlainBDoesNothing) {
    pc.keys.type("B").extended(scan::kF8);
    auto r = run_program(pc, run_activity_log);
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B010.EXE");
    EXPECT_EQ(pc.screen.row_text(1),
              std::string(28, ' ') + "Loading Utilities Module" + std::string(28, ' '));

    pc.keys.press(Key::character(27));
    r = run_program(pc, run_activity_log);
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B000.EXE");
    EXPECT_EQ(pc.screen.row_text(1),
              std::string(30, ' ') + "Loading Main Module" + std::string(31, ' '));
}

}  // namespace
}  // namespace vk::test
