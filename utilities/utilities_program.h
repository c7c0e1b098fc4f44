#pragma once
#include <optional>

#include "framework/chain.h"
#include "platform/machine.h"
#include "utilities/utilities_state.h"

namespace vk::utilities {

// Start-up: equipment word, built-in rows, setup, paths, colours. Returns false on a
// first run (no setup data yet).
bool start_utilities(UtilitiesState& st);
// First-run values for a colour or monochrome display.
void set_first_run_values(UtilitiesState& st);
void draw_utilities_menu(UtilitiesState& st);
// The menu's key loop and dispatch; returns the program to start.
NextProgram utilities_menu(UtilitiesState& st);

}  // namespace vk::utilities

namespace vk {
std::optional<NextProgram> run_utilities(Machine& m);
}
