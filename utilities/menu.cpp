#include "utilities/menu.h"

#include "framework/activities.h"
#include "framework/menu.h"
#include "framework/screen.h"
#include "utilities/editor/batch_editor.h"
#include "utilities/menu_list.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {
// The menu's heading: right blanks = floor((80 - length) / 2), the rest on the left.
std::string heading(std::string_view name) {
    const std::string upper_name = upper_ascii(name);
    const int len = static_cast<int>(upper_name.size());
    const int right = (80 - len) / 2;
    return blanks(80 - len - right) + upper_name + blanks(right);
}

void draw_password_status(UtilitiesState& st) {
    const ColorSet& c = st.rt.colors;
    st.rt.console.print_at(9, 7, st.w.sub_names[2], c.c4, c.c5);
    st.rt.console.print_at(9, 48,
                           st.password_maintenance ? " Password Maintenance Enabled  "
                                                   : " Password Maintenance Disabled ",
                           c.c1, c.c2);
}

// Item 3 switches password maintenance off, or on while no system password is set. With a
// system password set, switching on needs the password prompt, which is not here yet.
void toggle_password_maintenance(UtilitiesState& st) {
    const bool no_system_password = is_blank(st.setup.system_password);
    if (!st.password_maintenance && !no_system_password) return;
    st.password_maintenance = !st.password_maintenance;
    st.w.sub_names[2] = std::string(st.password_maintenance ? kDisablePasswordMaintenance
                                                            : kEnablePasswordMaintenance);
    draw_password_status(st);
}

NextProgram start_program(UtilitiesState& st, int title_index, std::string_view file,
                          ProgramSource source) {
    return chain_to(st.rt, st.setup, kTitles[static_cast<std::size_t>(title_index)], 16, 17, file,
                    source);
}
}  // namespace

void draw_utilities_menu(UtilitiesState& st) {
    Runtime& rt = st.rt;
    const ColorSet& c = rt.colors;
    draw_menu_screen(rt, heading(st.w.name));
    rt.console.print_at(3, 36, "Sub Menu W", c.c3, c.c5);
    for (int i = 1; i <= kSubActivities; ++i) {
        draw_menu_number(rt, i);
        rt.console.print_at(menu_item_row(i), 7, st.w.sub_names[static_cast<std::size_t>(i - 1)],
                            c.c4, c.c5);
    }
    draw_key_legend(rt, kMainMenuLegend);
    draw_password_status(st);
}

NextProgram utilities_menu(UtilitiesState& st) {
    Runtime& rt = st.rt;
    draw_utilities_menu(st);
    for (;;) {
        st.function = 0;
        const Key k = read_menu_key(rt);
        if (k.is_char(ascii::kEsc)) {
            return start_program(
                st, 7, kMainProgram,
                st.main_on_alternate ? ProgramSource::kAlternate : ProgramSource::kProgramPath);
        }
        if (k.is_extended() || k.ch < '1' || k.ch > '8') continue;
        const int item = k.ch - '0';
        st.function = item;
        if (item == 3) {
            toggle_password_maintenance(st);
            continue;
        }
        // A set password guards these items, and until the password prompt can ask for it
        // they stay shut rather than open unasked.
        if (item == 5 && !st.password_active) {
            run_batch_editor(st);
            draw_utilities_menu(st);
            continue;
        }
        if (item == 7 && !st.password_active) {
            print_menu_list(st);
            draw_utilities_menu(st);
            continue;
        }
        if ((item == 2 || item == 6) && !st.password_active) {
            return start_program(st, item - 1, item == 2 ? kOptionsProgram : kActivityLogProgram,
                                 ProgramSource::kProgramPath);
        }
    }
}

}  // namespace vk::utilities
