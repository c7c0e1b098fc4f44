#pragma once
// The options menu: two screens to choose, F8 for the utilities, ESC for the main menu.
#include "options/state.h"

namespace vk::options {

enum class MenuChoice {
    kScreen1,
    kScreen2,
    kUtilities,
    kMainMenu,
};

void draw_options_menu(OptionsState& s);
// Prompts and reads keys until one of the menu's choices is made.
MenuChoice read_menu_choice(OptionsState& s);

}  // namespace vk::options
