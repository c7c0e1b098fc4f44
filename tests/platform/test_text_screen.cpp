/*
 * Checks the edges of TextScreen, whose rows run from 1 to 25 and columns from 1 to 80. Each case
 * of the write tests starts from a fresh screen and then scans all 2000 cells, so a write that
 * lands in a wrong cell is found as well as one that is lost.
 */
#include <gtest/gtest.h>

#include "platform/text_screen.h"

namespace vk::test {
namespace {

// Every cell but the ones a case writes keeps the cleared screen's blank.
void expect_untouched(const TextScreen& screen, int except_row = 0, int except_col = 0) {
    // Rows and columns count from 1, so the default exception of 0, 0 matches no cell and the
    // whole screen is checked.
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            if (row == except_row && col == except_col) continue;
            ASSERT_EQ(screen.cell(row, col), (Cell{' ', make_attr(7, 0)}))
                << "row " << row << ", column " << col;
        }
    }
}

TEST(TextScreen, WritesOutsideTheScreenChangeNoCell) {
    struct Case {
        // Column 81 of row 1 matters most: in cells stored row by row it has index 80, which is
        // row 2, column 1. A check of the index alone would let that write through.
        int row, col;
    } cases[] = {{1, 0}, {1, 81}, {0, 1}, {26, 1}, {25, 81}, {0, 0}, {-1, 5}, {3, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", column " + std::to_string(c.col));
        TextScreen screen;
        screen.put(c.row, c.col, 'X', make_attr(1, 2));
        expect_untouched(screen);
        // Reading outside the screen gives a default Cell, not a neighbour's contents.
        EXPECT_EQ(screen.cell(c.row, c.col), Cell{});
    }
}

TEST(TextScreen, TheCornersAreOnTheScreen) {
    struct Case {
        int row, col;
    } cases[] = {{1, 1}, {1, 80}, {25, 1}, {25, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", column " + std::to_string(c.col));
        TextScreen screen;
        screen.put(c.row, c.col, 'X', make_attr(1, 2));
        EXPECT_EQ(screen.cell(c.row, c.col), (Cell{'X', make_attr(1, 2)}));
        expect_untouched(screen, c.row, c.col);
    }
}

TEST(TextScreen, TextIsReadOnlyUpToTheLastColumnAndTheCursorStaysOnTheScreen) {
    TextScreen screen;
    screen.put(2, 1, 'N', make_attr(7, 0));
    // Five characters are asked for from column 79, but only columns 79 and 80 exist. Running on
    // into row 2 would bring back the N.
    EXPECT_EQ(screen.text_at(1, 79, 5), "  ");
    EXPECT_EQ(screen.row_text(1).size(), 80u);
    // A position off the screen is refused as a whole, not clamped to column 80: the cursor stays
    // at 1, 1.
    screen.set_cursor(4, 81);
    EXPECT_EQ(screen.cursor_row(), 1);
    EXPECT_EQ(screen.cursor_col(), 1);
    screen.set_cursor(25, 80);
    EXPECT_EQ(screen.cursor_row(), 25);
    EXPECT_EQ(screen.cursor_col(), 80);
}

}  // namespace
}  // namespace vk::test
