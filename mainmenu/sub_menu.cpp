/*
 * Shows the sub activities of one main activity and reads the choice among them. Callers fetch the
 * eight names with sub_names and pass them to sub_menu_choice, which draws the menu itself and
 * tests digits against the same names, so an entry can be chosen exactly when it is shown.
 */
#include "mainmenu/sub_menu.h"

#include "framework/activities.h"
#include "framework/menu.h"
#include "framework/screen.h"
#include "mainmenu/tables.h"

namespace vk::mainmenu {

void draw_sub_menu(MainMenuState& st, std::string_view name, const SubNames& names) {
    Runtime& rt = st.rt;
    const ColorSet& c = rt.colors;
    draw_menu_screen(rt, centred(trim(name), kScreenCols));
    rt.console.print_at(3, 37, kSubMenuHeading, c.c3, c.c5);
    for (int k = 1; k <= 8; ++k) {
        const std::string& sub = names[static_cast<std::size_t>(k - 1)];
        // A blank name leaves a gap, and the entries after it keep their numbers and rows.
        if (trim(sub).empty()) continue;
        const int row = menu_item_row(k);
        draw_menu_number(rt, k);
        rt.console.print_at(row, kMenuNameCol, " " + fit(rtrim(sub), kSubActivityNameWidth), c.c4,
                            c.c5);
    }
    draw_key_legend(rt, kMainMenuLegend);
}

int sub_menu_choice(MainMenuState& st, std::string_view name, const SubNames& names) {
    draw_sub_menu(st, name, names);
    for (;;) {
        const Key k = read_menu_key(st.rt);
        if (k.is_char(ascii::kEsc)) return 0;
        if (k.ch >= '1' && k.ch <= '8') {
            // The digit 3 becomes 3 and is looked up at index 2. A blank name there keeps the loop
            // reading, and 0 stays free to mean ESC.
            const int choice = k.ch - '0';
            if (!trim(names[static_cast<std::size_t>(choice - 1)]).empty()) return choice;
        }
    }
}

SubNames sub_names(const MainMenuState& st, int activity) {
    SubNames names;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (activity == kActivityWNumber) {
            names[k] = std::string(kActivityW.sub_names[k]);
        } else if (activity == kActivityXNumber) {
            names[k] = std::string(kActivityX.sub_names[k]);
        } else {
            names[k] = st.setup.activities[static_cast<std::size_t>(activity - 1)].subs[k].name;
        }
    }
    return names;
}

}  // namespace vk::mainmenu
