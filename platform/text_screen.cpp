#include "platform/text_screen.h"

#include "platform/cp437.h"

namespace vk {

namespace {
bool inside(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}
int index_of(int row, int col) {
    return (row - 1) * kScreenCols + (col - 1);
}
}  // namespace

void TextScreen::put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (!inside(row, col)) return;
    cells_[static_cast<std::size_t>(index_of(row, col))] = Cell{ch, attr};
}

Cell TextScreen::cell(int row, int col) const {
    if (!inside(row, col)) return Cell{};
    return cells_[static_cast<std::size_t>(index_of(row, col))];
}

void TextScreen::clear(std::uint8_t attr) {
    cells_.fill(Cell{' ', attr});
}

std::string TextScreen::row_text(int row) const {
    return text_at(row, 1, kScreenCols);
}

std::string TextScreen::text_at(int row, int col, int len) const {
    std::string out;
    for (int c = col; c < col + len && c <= kScreenCols; ++c) {
        out.push_back(static_cast<char>(cell(row, c).ch));
    }
    return out;
}

std::string TextScreen::row_utf8(int row) const {
    return cp437_to_utf8(row_text(row));
}

void TextScreen::set_cursor(int row, int col) {
    if (!inside(row, col)) return;
    cursor_row_ = row;
    cursor_col_ = col;
}

}  // namespace vk
