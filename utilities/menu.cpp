/*
 * Runs the utilities menu: it draws the eight items, waits for a key and carries out the choice.
 * Items that run inside this program return to the loop, mostly after a full redraw, while ESC and
 * items 2 and 6 end it by returning the next program to start. Items 1 and 3 are guarded by the
 * system password, the others by their own activity passwords. Password maintenance, once switched
 * on, lets item 1 open without a prompt.
 */
#include "utilities/menu.h"

#include "framework/activities.h"
#include "framework/files/passwords.h"
#include "framework/menu.h"
#include "framework/password_prompt.h"
#include "framework/screen.h"
#include "utilities/editor/batch_editor.h"
#include "utilities/form_exit.h"
#include "utilities/forms/config_form.h"
#include "utilities/menu_list.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {
// The menu's heading: right blanks = floor((80 - length) / 2), the rest on the left.
std::string heading(std::string_view name) {
    const std::string upper_name = upper_ascii(name);
    const int len = static_cast<int>(upper_name.size());
    // A 15-character name gets 65 / 2 = 32 blanks on the right and 33 on the left, 80 columns in
    // total.
    const int right = (80 - len) / 2;
    return blanks(80 - len - right) + upper_name + blanks(right);
}

// Both status texts are 31 characters long, so after a switch the new one covers the old without a
// full redraw.
void draw_password_status(UtilitiesState& st) {
    const ColorSet& c = st.rt.colors;
    st.rt.console.print_at(9, 7, st.w.sub_names[2], c.c4, c.c5);
    st.rt.console.print_at(9, 48,
                           st.password_maintenance ? " Password Maintenance Enabled  "
                                                   : " Password Maintenance Disabled ",
                           c.c1, c.c2);
}

// How the password of utilities item n let the item go on: nothing was asked (the
// password-active flag is off or Wn has none), or its prompt was passed or escaped.
enum class ItemPassword { kNotAsked, kPassed, kEscaped };

// The item must be 1 to 8. A blank password counts as none, and any prompt result other than
// passed is reported as escaped.
ItemPassword item_password(UtilitiesState& st, int item) {
    if (!st.password_active) return ItemPassword::kNotAsked;
    const std::string& password =
        st.passwords[static_cast<std::size_t>(password_index(kActivityWNumber, item))];
    if (is_blank(password)) return ItemPassword::kNotAsked;
    const PromptResult r =
        ask_password(st.rt, heading(st.w.sub_names[static_cast<std::size_t>(item - 1)]),
                     kActivityPasswordLabel, password);
    return r == PromptResult::kPassed ? ItemPassword::kPassed : ItemPassword::kEscaped;
}

// The system password prompt under the title of item 1 or 3; passing switches password
// maintenance on.
bool system_password_passed(UtilitiesState& st, int item) {
    // Titles count from 0, so item 1 uses element 0 and item 3 element 2.
    const std::string title =
        blanks(26) + std::string(kTitles[static_cast<std::size_t>(item - 1)]) + blanks(27);
    if (ask_password(st.rt, title, kSystemPasswordLabel, st.setup.system_password) !=
        PromptResult::kPassed) {
        return false;
    }
    // This outlasts the prompt: later choices of item 1 skip the password until item 3 switches
    // maintenance off.
    set_password_maintenance(st, true);
    return true;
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
    // The loop has already printed item 3's name; this prints it again together with the
    // maintenance status.
    draw_password_status(st);
}

NextProgram utilities_menu(UtilitiesState& st) {
    Runtime& rt = st.rt;
    draw_utilities_menu(st);
    for (;;) {
        // Zero while waiting for a key; the item's number is set once a valid digit arrives.
        st.function = 0;
        const Key k = read_menu_key(rt);
        if (k.is_char(ascii::kEsc)) {
            // The main menu program is started from the alternate directory when it lies there,
            // otherwise from the program path.
            return start_program(
                st, 7, kMainProgram,
                st.main_on_alternate ? ProgramSource::kAlternate : ProgramSource::kProgramPath);
        }
        // Extended keys are ruled out before the character is looked at. Other keys, such as '0'
        // or '9', are ignored without a redraw.
        if (k.is_extended() || k.ch < '1' || k.ch > '8') continue;
        const int item = k.ch - '0';
        st.function = item;
        // Items 1 and 3 skip this check because their own cases ask for the system password.
        const ItemPassword password =
            item != 1 && item != 3 ? item_password(st, item) : ItemPassword::kNotAsked;
        if (password == ItemPassword::kEscaped) {
            draw_utilities_menu(st);
            continue;
        }
        switch (item) {
            case 1:
                // The order matters: the prompt appears only if maintenance is off and a system
                // password exists. If it is not passed, the form stays closed and the menu is
                // redrawn.
                if (!st.password_maintenance && !is_blank(st.setup.system_password) &&
                    !system_password_passed(st, 1)) {
                    draw_utilities_menu(st);
                    break;
                }
                run_configuration(st);
                draw_utilities_menu(st);
                break;
            case 2:
                return start_program(st, 1, kOptionsProgram, ProgramSource::kProgramPath);
            case 3:
                // Switching off needs no password, and neither does switching on when the system
                // password is blank. No prompt has covered the menu here, so redrawing the status
                // is enough.
                if (st.password_maintenance || is_blank(st.setup.system_password)) {
                    set_password_maintenance(st, !st.password_maintenance);
                    draw_password_status(st);
                    break;
                }
                // The result is not needed: passing has already switched maintenance on, and the
                // prompt's screen must be replaced either way.
                system_password_passed(st, 3);
                draw_utilities_menu(st);
                break;
            case 4:
                run_activity_definition(st);
                draw_utilities_menu(st);
                break;
            case 5:
                run_batch_editor(st);
                draw_utilities_menu(st);
                break;
            case 6:
                return start_program(st, 5, kActivityLogProgram, ProgramSource::kProgramPath);
            case 7:
                print_menu_list(st);
                draw_utilities_menu(st);
                break;
            default:
                // Item 8 is empty; when its password was asked, the prompt gives the menu
                // back.
                if (password == ItemPassword::kPassed) draw_utilities_menu(st);
                break;
        }
    }
}

}  // namespace vk::utilities
