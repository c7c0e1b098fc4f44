#pragma once
// What leaving a form of the utilities program does: the shell's paths recomputed, the
// setup saved (and the password file when a password changed or a sub activity moved),
// and password maintenance switched off. The configuration forms may only be left while
// the shell's directory holds the main menu program.
#include <vector>

#include "utilities/state.h"

namespace vk::utilities {

enum class FormKind {
    kFirstRun,
    kConfiguration,
    kActivityDefinition,
    kBatchEditor,  // saves nothing on leaving
};

// The files save_utilities_setup would write, with their texts.
std::vector<FileText> utilities_setup_texts(const UtilitiesState& st);

// Writes VK5-S001 with the system password scrambled; in memory it stays plain.
void save_utilities_setup(UtilitiesState& st);

// Writes VK5-S002 when it must be written, and clears the mark.
void write_passwords_if_marked(UtilitiesState& st);

// Switches password maintenance on or off; W3's name follows ("Enable ..." while off).
void set_password_maintenance(UtilitiesState& st, bool on);

// The form exit. For a configuration form whose drive:path is longer than its field (as a
// setup edited by hand may hold it) or holds no VK5-B000.EXE it shows
// "DRIVE:PATH Error" blinking with the error tone, changes nothing on disk and returns
// false: the form stays open. Otherwise the configuration and activity definition forms
// show "Saving VANTORIK Setup" and save; every form then switches password maintenance
// off and sets the utilities function back to 0, and the result is true.
bool leave_form(UtilitiesState& st, FormKind kind);

}  // namespace vk::utilities
