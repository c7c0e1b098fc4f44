#pragma once
// The menu list report: every main activity A to X with its eight sub activities, five
// activities to a page, on the prepared printer.
#include "utilities/state.h"

namespace vk::utilities {

// Name of main activity 1 (A) to 24 (X), and of its sub activity k (1 to 8), as held.
std::string main_activity_name(const UtilitiesState& st, int activity);
std::string sub_activity_name(const UtilitiesState& st, int activity, int k);

// Prints the report after the printer preparation; prints nothing when it is left with
// Esc. Printer errors do not stop it and are not reported.
void print_menu_list(UtilitiesState& st);

}  // namespace vk::utilities
