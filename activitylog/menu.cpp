#include "activitylog/menu.h"

#include "activitylog/match_mode.h"
#include "activitylog/rates/rate_editor.h"
#include "activitylog/tables.h"
#include "framework/screen.h"

namespace vk::activitylog {

void draw_activity_log_menu(ActivityLogState& st) {
    Runtime& rt = st.rt;
    const ColorSet& c = rt.colors;
    draw_menu_screen(rt, blanks(24) + std::string(kMenuTitle) + blanks(24));
    rt.console.print_at(3, 39, "Menu", c.c3, c.c5);
    for (int n = 1; n <= 7; ++n) {
        const int row = 2 * n + 3;
        rt.console.print_at(row, 3, " " + std::to_string(n) + " ", c.c3, c.c5);
        if (n <= static_cast<int>(kMenuItems.size())) {
            rt.console.print_at(
                row, 6, " " + std::string(kMenuItems[static_cast<std::size_t>(n - 1)]), c.c4, c.c5);
        }
    }
    rt.console.print_at(19, 3, "F08", c.c1, c.c2);
    rt.console.print_at(19, 6, " Exit to Utilities Menu", c.c4, c.c5);
    rt.console.print_at(21, 3, "ESC", c.c1, c.c2);
    rt.console.print_at(21, 6, " Exit to Main Menu", c.c4, c.c5);
    rt.console.print_at(5, 32, long_text(st.match_mode), c.c1, c.c2);
}

NextProgram activity_log_menu(ActivityLogState& st) {
    Runtime& rt = st.rt;
    draw_activity_log_menu(st);
    for (;;) {
        prompt_tone(rt);
        rt.console.locate(1, 1);
        rt.console.show_cursor(false);
        const Key k = upper(wait_key(rt));
        if (k.is_scan(scan::kF8)) {
            return chain_to(rt, st.setup, "Loading Utilities Module", 28, 28, kUtilitiesProgram,
                            ProgramSource::kAlternateWhenPresent);
        }
        if (k.is_char(ascii::kEsc)) {
            return chain_to(rt, st.setup, "Loading Main Module", 30, 31, kMainProgram,
                            ProgramSource::kAlternateWhenPresent);
        }
        if (k.is_char('5')) {
            st.menu_choice = 5;
            edit_rate_table(st);
            draw_activity_log_menu(st);
            continue;
        }
        if (k.is_char('1')) {
            st.menu_choice = 1;
            switch_match_mode(st);
            rt.console.print_at(5, 32, long_text(st.match_mode), rt.colors.c1, rt.colors.c2);
        }
    }
}

}  // namespace vk::activitylog
