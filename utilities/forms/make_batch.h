#pragma once
// F1 of the activity definition form: the selected entry's batch file is written, after
// asking before an existing file is overwritten.
#include "utilities/forms/definition_form.h"

namespace vk::utilities {

// Writes main code + sub code + ".BAT" in the shell's directory (and its copy in the
// alternate directory while the main menu program lies there). Refused with "Activity
// Definition Error" for W and X, with no main activity or no sub activity chosen, and for
// an entry without a drive:path of 3 characters or a command.
void make_batch_file(DefinitionForm& df);

}  // namespace vk::utilities
