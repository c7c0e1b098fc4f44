#include "options/menu.h"

#include <string>

#include "framework/screen.h"

namespace vk::options {

namespace {
void draw_legend(OptionsState& s, const KeyLegend& legend) {
    const ColorSet& c = s.rt.colors;
    s.rt.console.print_at(legend.row, legend.col, legend.key, c.c1, c.c2);
    s.rt.console.color(c.c4, c.c5);
    s.rt.console.print(legend.meaning);
}
}  // namespace

void draw_options_menu(OptionsState& s) {
    Console& con = s.rt.console;
    const ColorSet& c = s.rt.colors;
    draw_menu_screen(s.rt, kOptionsMenuTitle);
    con.print_at(kMenuHeading.row, kMenuHeading.col, kMenuHeading.text, c.c3, c.c5);
    for (int n = 1; n <= kMenuNumbers; ++n) {
        con.print_at(2 * n + 3, kMenuNumberCol, " " + std::to_string(n) + " ", c.c3, c.c5);
        if (n <= static_cast<int>(kMenuScreenNames.size())) {
            con.color(c.c4, c.c5);
            con.print(kMenuScreenNames[static_cast<std::size_t>(n - 1)]);
        }
    }
    draw_legend(s, kMenuUtilitiesLegend);
    draw_legend(s, kMenuMainLegend);
    for (const PlacedText& t : kMenuContentsPanel) con.print_at(t.row, t.col, t.text, c.c1, c.c2);
}

MenuChoice read_menu_choice(OptionsState& s) {
    for (;;) {
        prompt_tone(s.rt);
        s.rt.console.locate(1, 1);
        s.rt.console.show_cursor(false);
        const Key k = upper(wait_key(s.rt));
        if (k.is_scan(scan::kF8)) return MenuChoice::kUtilities;
        if (k.is_char(ascii::kEsc)) return MenuChoice::kMainMenu;
        if (k.is_char('1')) return MenuChoice::kScreen1;
        if (k.is_char('2')) return MenuChoice::kScreen2;
    }
}

}  // namespace vk::options
