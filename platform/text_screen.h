#pragma once
// The PC's 80 x 25 text screen as a cell model: each cell a CP437 character and a
// PC attribute byte (bits 0-3 foreground, 4-6 background, 7 blink). Programs draw
// only into this model; a Display turns it into terminal output.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenCols;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Attribute byte from a colour pair. fg is 0-15, or 16-31 for the same colour blinking;
// bg is 0-7 (higher values are taken modulo 8, as the PC does without blink).
constexpr std::uint8_t make_attr(int fg, int bg) {
    return static_cast<std::uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4) | ((fg & 0x10) ? 0x80 : 0));
}
constexpr int attr_fg(std::uint8_t a) {
    return a & 0x0F;
}
constexpr int attr_bg(std::uint8_t a) {
    return (a >> 4) & 0x07;
}
constexpr bool attr_blink(std::uint8_t a) {
    return (a & 0x80) != 0;
}

class TextScreen {
  public:
    TextScreen() : id_(new_id()) { clear(make_attr(7, 0)); }
    // A copy is another screen, and a screen assigned to holds new rows throughout: a
    // display that showed either draws it afresh.
    TextScreen(const TextScreen& other);
    TextScreen& operator=(const TextScreen& other);

    // Rows and columns count from 1, as on the PC. Out-of-range cells are ignored.
    void put(int row, int col, std::uint8_t ch, std::uint8_t attr);
    Cell cell(int row, int col) const;
    void clear(std::uint8_t attr);

    // The characters of one row as CP437 bytes (80 of them).
    std::string row_text(int row) const;
    // Characters [col, col+len) of a row as CP437 bytes.
    std::string text_at(int row, int col, int len) const;
    // A row's characters as UTF-8, for reading screens in tests and messages.
    std::string row_utf8(int row) const;

    void set_cursor(int row, int col);
    void show_cursor(bool visible) { cursor_visible_ = visible; }
    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }
    bool cursor_visible() const { return cursor_visible_; }

    // The raw 4000-byte video memory image (character, attribute per cell). The writable
    // view counts as a change of every row.
    const std::array<Cell, kScreenCells>& cells() const { return cells_; }
    std::array<Cell, kScreenCells>& cells() {
        touch_all_rows();
        return cells_;
    }

    // What tells a display which rows to look at: the screen's identity, and for each row
    // (1 to 25) a stamp that changes whenever something is written to that row.
    std::uint64_t id() const { return id_; }
    std::uint64_t row_stamp(int row) const {
        return row_stamps_[static_cast<std::size_t>(row - 1)];
    }

  private:
    static std::uint64_t new_id();
    void touch_all_rows();

    std::uint64_t id_;
    std::uint64_t writes_ = 0;
    std::array<std::uint64_t, kScreenRows> row_stamps_{};
    std::array<Cell, kScreenCells> cells_{};
    int cursor_row_ = 1;
    int cursor_col_ = 1;
    bool cursor_visible_ = true;
};

}  // namespace vk
