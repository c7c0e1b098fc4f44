/*
 * Drives the menu helpers on a headless machine. Keys are queued first, the helper is called, and
 * the screen and the recorded tones are examined afterwards.
 */
#include <gtest/gtest.h>

#include <array>

#include "framework/menu.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

using MenuTest = RuntimeFixture;

TEST_F(MenuTest, MenuKeyParksAndHidesTheCursorAndMakesLettersCapitals) {
    rt.console.locate(10, 20);
    pc.keys.type("q");
    const Key k = read_menu_key(rt);
    EXPECT_TRUE(k.is_char('Q'));
    EXPECT_EQ(pc.screen.cursor_row(), 1);
    EXPECT_EQ(pc.screen.cursor_col(), 1);
    EXPECT_FALSE(pc.screen.cursor_visible());
    EXPECT_EQ(tones_without_clicks().size(), 1u);
}

TEST_F(MenuTest, MenuKeyWithoutThePromptIsSilent) {
    pc.keys.type("1");
    EXPECT_TRUE(read_menu_key(rt, false).is_char('1'));
    EXPECT_TRUE(tones_without_clicks().empty());
}

TEST_F(MenuTest, NumberedItemsAndLegends) {
    constexpr std::array<std::string_view, 2> kNames = {"First", "Second"};
    // Three rows are asked for with only two names: the third must still show its number, with
    // blanks for the missing name.
    draw_numbered_items(rt, 3, kNames);
    draw_key_legend(rt, kUtilitiesLegend);
    // substr counts from 0 and attr from 1, so this text starts at column 3.
    EXPECT_EQ(row(5).substr(2, 12), " 1  First   ");
    EXPECT_EQ(row(7).substr(2, 12), " 2  Second  ");
    EXPECT_EQ(row(9).substr(2, 12), " 3          ");
    EXPECT_EQ(attr(5, 3), make_attr(1, 3));  // C3 on C5
    EXPECT_EQ(attr(5, 7), make_attr(0, 3));  // C4 on C5
    EXPECT_EQ(row(19).substr(2, 26), "F08 Exit to Utilities Menu");
    EXPECT_EQ(attr(19, 3), make_attr(7, 1));  // C1 on C2
    EXPECT_EQ(attr(19, 6), make_attr(0, 3));
}

}  // namespace
}  // namespace vk::test
