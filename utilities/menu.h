#pragma once
// The utilities menu: sub menu W's eight items and ESC for the main menu program.
#include "framework/chain.h"
#include "utilities/state.h"

namespace vk::utilities {

void draw_utilities_menu(UtilitiesState& st);
// The menu's key loop and dispatch; returns the program to start.
NextProgram utilities_menu(UtilitiesState& st);

}  // namespace vk::utilities
