#pragma once
// Saving the options when a screen is left with ESC.
#include "options/state.h"

namespace vk::options {

// Shows "Saving VANTORIK Setup", tidies the dimmer, the log of unidentified activity and
// the line feeds, puts the monochrome colours in place for a monochrome monitor,
// recomputes the colours and writes the setup file.
void save_options(OptionsState& s);

}  // namespace vk::options
