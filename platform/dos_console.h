#pragma once
// The DOS console: text written at the cursor, line by line, in the PC's default 7 on 0,
// the screen scrolling up one row when a line runs past row 25. This is how the command
// interpreter and the programs it runs write to the screen.
#include <functional>
#include <string_view>
#include <utility>

#include "platform/text_screen.h"

namespace vk {

class DosConsole {
  public:
    explicit DosConsole(TextScreen& screen) : screen_(screen) {}

    // CP437 text; CR returns to column 1, LF moves down a row, a tab moves on to the next
    // column of eight; every other byte is a glyph. A line wraps at column 80.
    void write(std::string_view text);
    void write_line(std::string_view text);
    // Moves to column 1 of the next row, unless the cursor stands at column 1 already.
    void end_line();
    // The whole screen blank in 7 on 0, the cursor home.
    void cls();
    // Everything written from now on is passed on as well, as it was written: for a
    // terminal that shows the console's text while the screen itself is not drawn.
    void copy_to(std::function<void(std::string_view)> copy) { copy_ = std::move(copy); }

  private:
    void line_feed();
    void put(std::uint8_t ch);

    TextScreen& screen_;
    std::function<void(std::string_view)> copy_;
};

}  // namespace vk
