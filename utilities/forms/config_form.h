#pragma once
// The configuration form in its first-run mode: the only screen of a first run, which
// asks for the shell's DRIVE:PATH and writes the first setup file.
#include "framework/form.h"
#include "utilities/state.h"

namespace vk::utilities {

// Field positions of the utilities program's forms (fields 1 to 17).
const FieldTable& utilities_fields();

// Paints the form (configuration modes) with the W1 values.
void paint_configuration_form(UtilitiesState& st, bool first_run);

// Runs the first-run form until it is left with Esc after a successful save.
void run_first_run_configuration(UtilitiesState& st);

}  // namespace vk::utilities
