/*
 * Lays the help box over the current screen and runs its own key loop until Esc or Alt+H. Screen,
 * cursor and colours are captured before the first drawing and put back after the loop, so every
 * exit must pass through the restoring steps at the end.
 */
#include "utilities/editor/batch_help.h"

#include "framework/screen.h"
#include "utilities/editor/editor_tables.h"

namespace vk::utilities {

namespace {
void draw_help_page(Runtime& rt, const HelpPage& page) {
    rt.console.color(rt.colors.message_fg, rt.colors.message_bg);
    for (int i = 0; i < kHelpRows; ++i) {
        const auto& text = page[static_cast<std::size_t>(i)];
        // A row without text prints nothing, so the screen keeps what stood there.
        if (text) rt.console.print_at(kHelpTop + i, kHelpCol, *text);
    }
}
}  // namespace

void run_batch_help(UtilitiesState& st) {
    Runtime& rt = st.rt;
    TextScreen& screen = rt.machine.screen;
    // The window holds the one save buffer: no blanking until it is given back.
    ++st.screen_holds;
    save_screen(rt, 1, 1, kScreenRows, kScreenCols);
    const int cursor_row = screen.cursor_row();
    const int cursor_col = screen.cursor_col();
    const bool cursor_visible = screen.cursor_visible();
    const int fg = rt.console.fg();
    const int bg = rt.console.bg();

    for (int row = 5; row <= 19; ++row) {
        rt.console.print_at(row, 16, " ", rt.colors.c4, rt.colors.c5);
    }
    // The cursor has no place in the box: it would blink inside the text.
    screen.show_cursor(false);
    int page = 1;
    draw_help_page(rt, kHelpPage1);
    for (;;) {
        prompt_tone(rt);
        Key k;
        // Plain characters other than Esc are swallowed without a tone. Any extended key ends the
        // wait, so PgDn on page 2 changes nothing but sounds the prompt tone again.
        do {
            k = wait_key(rt);
        } while (!k.is_extended() && !k.is_char(ascii::kEsc));
        if (k.is_char(ascii::kEsc) || k.is_scan(scan::kAltH)) break;
        if (k.is_scan(scan::kPgDn) && page == 1) {
            page = 2;
            draw_help_page(rt, kHelpPage2);
        } else if (k.is_scan(scan::kPgUp) && page == 2) {
            page = 1;
            draw_help_page(rt, kHelpPage1);
        }
    }

    restore_screen(rt, 1, 1, kScreenRows, kScreenCols);
    screen.set_cursor(cursor_row, cursor_col);
    screen.show_cursor(cursor_visible);
    rt.console.color(fg, bg);
    --st.screen_holds;
}

}  // namespace vk::utilities
