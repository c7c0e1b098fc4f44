#pragma once
// The main menu: the 24 main activities A to X in two columns, ESC for DOS.
#include <optional>
#include <string>

#include "framework/chain.h"
#include "mainmenu/state.h"

namespace vk::mainmenu {

// Name of main activity 1 (A) to 24 (X); W and X are the built-in ones.
std::string activity_name(const MainMenuState& st, int activity);
void draw_main_menu(MainMenuState& st);
// The menu's key loop: the program to start, or none when the shell is left for DOS.
std::optional<NextProgram> main_menu(MainMenuState& st);

}  // namespace vk::mainmenu
