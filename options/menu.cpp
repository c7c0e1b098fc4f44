/*
 * Draws the options menu and translates its keys into choices for the program's loop. Drawing and
 * reading are separate calls, so the caller must draw first.
 */
#include "options/menu.h"

#include "framework/menu.h"
#include "framework/screen.h"

namespace vk::options {

void draw_options_menu(OptionsState& s) {
    Console& con = s.rt.console;
    // Colours typed on an option screen are stored in this set at once, so the menu drawn after it
    // already uses them.
    const ColorSet& c = s.rt.colors;
    draw_menu_screen(s.rt, kOptionsMenuTitle);
    con.print_at(kMenuHeading.row, kMenuHeading.col, kMenuHeading.text, c.c3, c.c5);
    draw_numbered_items(s.rt, kMenuNumbers, kMenuScreenNames);
    draw_key_legend(s.rt, kUtilitiesLegend);
    draw_key_legend(s.rt, kMainMenuLegend);
    for (const PlacedText& t : kMenuContentsPanel) con.print_at(t.row, t.col, t.text, c.c1, c.c2);
}

MenuChoice read_menu_choice(OptionsState& s) {
    for (;;) {
        const Key k = read_menu_key(s.rt);
        if (k.is_scan(scan::kF8)) return MenuChoice::kUtilities;
        if (k.is_char(ascii::kEsc)) return MenuChoice::kMainMenu;
        if (k.is_char('1')) return MenuChoice::kScreen1;
        if (k.is_char('2')) return MenuChoice::kScreen2;
    }
}

}  // namespace vk::options
