#include "framework/console.h"

namespace vk {

void Console::cls() {
    screen_.clear(make_attr(fg_, bg_));
    screen_.set_cursor(1, 1);
}

void Console::print(std::string_view cp437) {
    int row = screen_.cursor_row();
    int col = screen_.cursor_col();
    const std::uint8_t attr = make_attr(fg_, bg_);
    for (char c : cp437) {
        if (col > kScreenCols) break;
        screen_.put(row, col, static_cast<std::uint8_t>(c), attr);
        ++col;
    }
    // The cursor rests after the text, but never beyond the last column.
    screen_.set_cursor(row, col > kScreenCols ? kScreenCols : col);
}

}  // namespace vk
