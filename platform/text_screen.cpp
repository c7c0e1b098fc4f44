/*
 * Keeps the screen's cells row by row in one array and, for each row, the number of the last write
 * that touched it. Writes raise one shared counter and stamp the rows they change; a display
 * compares these stamps, together with the screen's id, with those it remembers. Positions off the
 * screen are ignored when written and read as default cells.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <atomic>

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

std::uint64_t TextScreen::new_id() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

TextScreen::TextScreen(const TextScreen& other)
    : id_(new_id()),
      writes_(other.writes_),
      row_stamps_(other.row_stamps_),
      cells_(other.cells_),
      cursor_row_(other.cursor_row_),
      cursor_col_(other.cursor_col_),
      cursor_visible_(other.cursor_visible_) {}

// The id stays. Counting on from the larger counter puts the new stamp above those of both
// screens: with 5 here and 9 there, every row gets 10.
TextScreen& TextScreen::operator=(const TextScreen& other) {
    if (this == &other) return *this;
    cells_ = other.cells_;
    cursor_row_ = other.cursor_row_;
    cursor_col_ = other.cursor_col_;
    cursor_visible_ = other.cursor_visible_;
    writes_ = std::max(writes_, other.writes_);
    touch_all_rows();
    return *this;
}

void TextScreen::touch_all_rows() {
    row_stamps_.fill(++writes_);
}

void TextScreen::put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (!inside(row, col)) return;
    cells_[static_cast<std::size_t>(index_of(row, col))] = Cell{ch, attr};
    row_stamps_[static_cast<std::size_t>(row - 1)] = ++writes_;
}

Cell TextScreen::cell(int row, int col) const {
    if (!inside(row, col)) return Cell{};
    return cells_[static_cast<std::size_t>(index_of(row, col))];
}

void TextScreen::clear(std::uint8_t attr) {
    cells_.fill(Cell{' ', attr});
    touch_all_rows();
}

std::string TextScreen::row_text(int row) const {
    return text_at(row, 1, kScreenCols);
}

std::string TextScreen::text_at(int row, int col, int len) const {
    std::string out;
    // Stops at column 80, so the text can be shorter than len; columns below 1 read as blanks.
    for (int c = col; c < col + len && c <= kScreenCols; ++c) {
        out.push_back(static_cast<char>(cell(row, c).ch));
    }
    return out;
}

std::string TextScreen::row_utf8(int row) const {
    return cp437_to_utf8(row_text(row));
}

// Moving the cursor stamps no row, so a display has to ask for the position itself.
void TextScreen::set_cursor(int row, int col) {
    if (!inside(row, col)) return;
    cursor_row_ = row;
    cursor_col_ = col;
}

}  // namespace vk
