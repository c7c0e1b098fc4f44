#pragma once
// A sub menu: the same design as the main menu, the entry's name as the title and its
// sub activities 1 to 8 one every other row. A digit of an entry that has a name chooses
// it; ESC goes back to the main menu; every other key sounds the prompt tone.
#include <array>
#include <string>
#include <string_view>

#include "mainmenu/state.h"

namespace vk::mainmenu {

using SubNames = std::array<std::string, 8>;

void draw_sub_menu(MainMenuState& st, std::string_view name, const SubNames& names);
// The chosen sub activity 1 to 8, or 0 for ESC.
int sub_menu_choice(MainMenuState& st, std::string_view name, const SubNames& names);

// The names of the sub activities of main activity 1 (A) to 24 (X).
SubNames sub_names(const MainMenuState& st, int activity);

}  // namespace vk::mainmenu
