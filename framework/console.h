#pragma once
// Text output as the programs do it: a current colour pair, a cursor position, and
// printing of CP437 text into the screen model.
#include <string_view>

#include "platform/text_screen.h"

namespace vk {

class Console {
  public:
    explicit Console(TextScreen& screen) : screen_(screen) {}

    // fg 0-15, or 16-31 for blinking; bg 0-7.
    void color(int fg, int bg) {
        fg_ = fg;
        bg_ = bg;
    }
    int fg() const { return fg_; }
    int bg() const { return bg_; }
    // Clears the whole screen in the current colours and homes the cursor.
    void cls();
    void locate(int row, int col) { screen_.set_cursor(row, col); }
    // Prints at the cursor in the current colours; the cursor moves on along the row and
    // text past column 80 is cut.
    void print(std::string_view cp437);
    void print_at(int row, int col, std::string_view cp437) {
        locate(row, col);
        print(cp437);
    }
    void print_at(int row, int col, std::string_view cp437, int fg, int bg) {
        color(fg, bg);
        print_at(row, col, cp437);
    }
    void show_cursor(bool visible) { screen_.show_cursor(visible); }
    TextScreen& screen() { return screen_; }

  private:
    TextScreen& screen_;
    int fg_ = 7;
    int bg_ = 0;
};

}  // namespace vk
