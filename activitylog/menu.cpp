/*
 * Draws the menu and runs its key loop until F8 or ESC chains to another program. Choices 2 to 5
 * hand the display to another screen, so the whole menu is drawn again when they return. Choice 1
 * stays here and reprints just the match mode text. The mode and the last choice are kept in the
 * shared state.
 */
#include "activitylog/menu.h"

#include "activitylog/filter_screen.h"
#include "activitylog/match_mode.h"
#include "activitylog/rates/rate_editor.h"
#include "activitylog/tables.h"
#include "framework/menu.h"
#include "framework/screen.h"

namespace vk::activitylog {

void draw_activity_log_menu(ActivityLogState& st) {
    Runtime& rt = st.rt;
    const ColorSet& c = rt.colors;
    draw_menu_screen(rt, blanks(24) + std::string(kMenuTitle) + blanks(24));
    rt.console.print_at(3, 39, "Menu", c.c3, c.c5);
    draw_numbered_items(rt, kMenuNumbers, kMenuItems);
    draw_key_legend(rt, kUtilitiesLegend);
    draw_key_legend(rt, kMainMenuLegend);
    rt.console.print_at(5, 32, long_text(st.match_mode), c.c1, c.c2);
}

NextProgram activity_log_menu(ActivityLogState& st) {
    Runtime& rt = st.rt;
    draw_activity_log_menu(st);
    for (;;) {
        const Key k = read_menu_key(rt);
        if (k.is_scan(scan::kF8)) {
            return chain_to(rt, st.setup, kLoadingUtilities, kUtilitiesProgram,
                            ProgramSource::kAlternateWhenPresent);
        }
        if (k.is_char(ascii::kEsc)) {
            return chain_to(rt, st.setup, kLoadingMain, kMainProgram,
                            ProgramSource::kAlternateWhenPresent);
        }
        if (k.is_char('2') || k.is_char('3') || k.is_char('4')) {
            st.menu_choice = k.ch - '0';
            // The enum's values equal the menu digits, so '3' becomes 3, FilterScreen::kUsage;
            // renumbering either side would open the wrong screen.
            run_filter_screen(st, static_cast<FilterScreen>(st.menu_choice));
            draw_activity_log_menu(st);
            continue;
        }
        if (k.is_char('5')) {
            st.menu_choice = 5;
            edit_rate_table(st);
            draw_activity_log_menu(st);
            continue;
        }
        // A key that matches none of the tests has no effect, and the loop reads the next one.
        if (k.is_char('1')) {
            st.menu_choice = 1;
            switch_match_mode(st);
            rt.console.print_at(5, 32, long_text(st.match_mode), rt.colors.c1, rt.colors.c2);
        }
    }
}

}  // namespace vk::activitylog
