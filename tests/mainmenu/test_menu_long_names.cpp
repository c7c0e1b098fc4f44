// Names longer than the main menu's columns, as a setup file edited by hand may hold them:
// each stays in its column, inside the frame, drawn as if it were only that long.
#include <gtest/gtest.h>

#include "main_menu_fixture.h"
#include "support/screen_picture.h"

namespace vk::test {
namespace {

std::string long_name(char first, std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(first + i % 26);
    return s;
}

// The screen after the keys, for the fixture's shell with A, B, B1 and M renamed.
std::string screen_with(std::size_t main_length, std::size_t sub_length, std::string_view keys) {
    MainMenuPc m;
    m.setup.activities[0].name = long_name('a', main_length);
    m.setup.activities[1].name = long_name('b', main_length);
    m.setup.activities[1].subs[0].name = long_name('B', sub_length);
    m.setup.activities[12] = Activity{long_name('m', main_length), "N", "C:\\WORK", "MARK", {}};
    m.pc.keys.type(keys);
    m.run();
    return screen_rows(m.pc.screen);
}

TEST(MainMenuLongNames, TheMainMenuKeepsEachNameInItsColumn) {
    const std::string shown = screen_with(100, 100, "");
    EXPECT_EQ(shown, screen_with(34, 100, ""));
    const std::string row5 = shown.substr(81 * 4, 80);
    EXPECT_EQ(row5.substr(1, 41), "  A  " + long_name('a', 34) + "  ") << row5;
    EXPECT_EQ(row5.substr(41, 4), " M  ");
    EXPECT_EQ(row5.substr(45, 34), long_name('m', 34));
    EXPECT_EQ(row5[79], '\xDE') << "the frame column";
}

TEST(MainMenuLongNames, TheSubMenuKeepsEachNameInsideTheFrame) {
    const std::string shown = screen_with(100, 100, "B");
    EXPECT_EQ(shown, screen_with(100, 60, "B"));
    for (int r = 2; r <= 24; ++r) {
        EXPECT_EQ(shown[static_cast<std::size_t>(81 * (r - 1) + 79)], '\xDE') << "row " << r;
    }
}

}  // namespace
}  // namespace vk::test
