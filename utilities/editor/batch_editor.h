#pragma once
// Batch file maintenance (utilities menu item 5): a full-screen editor of small DOS
// batch files, with load, save, delete and print, run in the utilities program's form.
#include "utilities/state.h"

namespace vk::utilities {

// Runs the editor until Esc has taken it through the form exit.
void run_batch_editor(UtilitiesState& st);

}  // namespace vk::utilities
