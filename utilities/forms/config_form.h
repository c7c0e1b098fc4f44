#pragma once
// Opening the definition forms from the utilities menu and from the first run.
#include "framework/form.h"
#include "utilities/state.h"

namespace vk::utilities {

// Field positions of the utilities program's forms (fields 1 to 17).
const FieldTable& utilities_fields();

// The first run's form: only the shell's DRIVE:PATH, left with Esc after a save.
void run_first_run_configuration(UtilitiesState& st);
// Menu item 1: the shell's drive:path and, under password maintenance, the system password.
void run_configuration(UtilitiesState& st);
// Menu item 4: the system name and every activity, opening with the main menu preview.
void run_activity_definition(UtilitiesState& st);

}  // namespace vk::utilities
