#pragma once
// The two pages of batch command help over the batch file editor (Alt+H).
#include "utilities/state.h"

namespace vk::utilities {

// Shows page 1, pages with PgDn and PgUp, and leaves on Esc or Alt+H with the editor's
// screen, cursor and colours back as they were.
void run_batch_help(UtilitiesState& st);

}  // namespace vk::utilities
