#pragma once
// The utilities program's start-up: equipment word, built-in rows, setup, paths, colours.
#include "utilities/state.h"

namespace vk::utilities {

// Returns false on a first run (no setup data yet).
bool start_utilities(UtilitiesState& st);
// First-run values for a colour or monochrome display.
void set_first_run_values(UtilitiesState& st);

}  // namespace vk::utilities
