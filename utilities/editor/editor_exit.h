#pragma once
// Leaving the batch file editor as every form of the program is left.
#include "utilities/editor/editor_buffer.h"
#include "utilities/state.h"

namespace vk::utilities {

// Program paths derived again, the setup saved, password maintenance off, the utilities
// function back to 0 and the buffer emptied.
void leave_batch_editor(UtilitiesState& st, EditorBuffer& buffer);

}  // namespace vk::utilities
