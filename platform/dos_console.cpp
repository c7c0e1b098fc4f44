/*
 * Turns a stream of CP437 bytes into cells and cursor moves on a TextScreen that the console only
 * refers to. write() sorts the bytes: glyphs go to put(), which stores the cell and advances, and
 * both reach line_feed() for the move down and the scrolling. The position is kept in the screen
 * alone.
 */
#include "platform/dos_console.h"

namespace vk {

namespace {
constexpr std::uint8_t kNormal = make_attr(7, 0);
}

void DosConsole::cls() {
    screen_.clear(kNormal);
    screen_.set_cursor(1, 1);
    screen_.show_cursor(true);
}

void DosConsole::line_feed() {
    const int row = screen_.cursor_row();
    if (row < kScreenRows) {
        screen_.set_cursor(row + 1, screen_.cursor_col());
        return;
    }
    auto& cells = screen_.cells();
    // Copying in ascending order reads each row before it is overwritten.
    for (int i = 0; i < kScreenCells - kScreenCols; ++i) {
        cells[static_cast<std::size_t>(i)] = cells[static_cast<std::size_t>(i + kScreenCols)];
    }
    for (int c = 1; c <= kScreenCols; ++c) screen_.put(kScreenRows, c, ' ', kNormal);
}

void DosConsole::put(std::uint8_t ch) {
    screen_.put(screen_.cursor_row(), screen_.cursor_col(), ch, kNormal);
    if (screen_.cursor_col() < kScreenCols) {
        screen_.set_cursor(screen_.cursor_row(), screen_.cursor_col() + 1);
    } else {
        screen_.set_cursor(screen_.cursor_row(), 1);
        line_feed();
    }
}

void DosConsole::write(std::string_view text) {
    if (copy_) copy_(text);
    for (const char c : text) {
        const auto ch = static_cast<std::uint8_t>(c);
        if (ch == '\r') {
            screen_.set_cursor(screen_.cursor_row(), 1);
        } else if (ch == '\n') {
            line_feed();
        } else if (ch == '\t') {
            // At least one blank: column 1 goes to 9, and a tab at 73 fills the row and stops at
            // column 1 of the next.
            do {
                put(' ');
            } while ((screen_.cursor_col() - 1) % 8 != 0);
        } else {
            put(ch);
        }
    }
}

void DosConsole::write_line(std::string_view text) {
    write(text);
    write("\r\n");
}

void DosConsole::end_line() {
    if (screen_.cursor_col() != 1) write("\r\n");
}

}  // namespace vk
