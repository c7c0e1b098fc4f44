#pragma once
// The options program's start-up: the common steps, then its own view of the options.
#include "options/state.h"

namespace vk::options {

// Loads and applies the setup, fits every option to its screen width (options 17 to 22
// become empty), silences the sound when option 12 is "N" and notes option 8.
void start_options(OptionsState& s);

}  // namespace vk::options
