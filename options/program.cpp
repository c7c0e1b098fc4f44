/*
 * Runs the options program as a loop around its menu until a choice leads to another program. One
 * state record lasts from start-up to the hand-over, so edits from both screens are still there
 * when leaving compares the expanded log with its starting value.
 */
#include "options/program.h"

#include "options/leaving.h"
#include "options/menu.h"
#include "options/screen_form.h"
#include "options/start.h"
#include "options/state.h"

namespace vk::options {

std::optional<NextProgram> run_options(Machine& m) {
    OptionsState s(m);
    start_options(s);
    for (;;) {
        draw_options_menu(s);
        switch (read_menu_choice(s)) {
            case MenuChoice::kScreen1:
                edit_options_screen(s, 1);
                break;
            case MenuChoice::kScreen2:
                edit_options_screen(s, 2);
                break;
            case MenuChoice::kUtilities:
                return leave_options(s, LeaveTo::kUtilities);
            case MenuChoice::kMainMenu:
                return leave_options(s, LeaveTo::kMainMenu);
        }
    }
}

}  // namespace vk::options
