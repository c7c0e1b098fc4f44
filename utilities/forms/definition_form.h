#pragma once
// The configuration and activity definition forms: one screen of nine labelled fields
// over the menu definition, on the form engine's key loop. The configuration form edits the
// shell's drive:path and the system password (W1); its first-run mode only the drive:path;
// the activity definition form the system name and every main and sub activity, with the
// main menu preview, the sub menu view and Make Batch File.
#include <string>

#include "framework/form.h"
#include "utilities/state.h"

namespace vk::utilities {

enum class FormMode { kActivityDefinition, kConfiguration, kFirstRun };

// Field numbers of the nine fields.
namespace field {
inline constexpr int kSystemName = 1, kMainCode = 2, kMainName = 3, kSubMenu = 4, kSubCode = 5,
                     kSubName = 6, kDrivePath = 7, kCommand = 8, kPassword = 9;
}

// The form's own state, alive while the form is open.
struct DefinitionForm {
    DefinitionForm(UtilitiesState& s, FormMode m) : st(s), mode(m) {}

    UtilitiesState& st;
    FormMode mode;
    std::string main_code = " ";  // blank, or "A" to "X"
    std::string sub_code;         // empty, a blank, or "0" to "8"
    int activity = 0;             // 0: none selected; 1 (A) to 24 (X)
    int entry = 0;                // 0 to 8
    bool preview_open = false;
    bool view_open = false;
    bool move_in_progress = false;
    int marker = 1;  // 1 to 8 in the sub menu view
    bool caps_drawn = false;
    bool caps_redraw = true;
    // What fields with nothing behind them edit: entry 0's name, the drive:path and
    // command of built-in entries other than W1.
    std::string scratch;
    std::string builtin_drive_path;
    std::string builtin_command;

    bool activity_definition() const { return mode == FormMode::kActivityDefinition; }
    bool configuration() const { return mode != FormMode::kActivityDefinition; }
    bool builtin() const { return activity >= 23; }
    bool w1() const { return activity == 23 && entry == 1; }
};

// The values the fields edit for the selected activity and entry.
std::string& field_ref(DefinitionForm& df, int f);
// The selected activity's sub menu flag ("" when none is selected).
std::string sub_menu_flag(DefinitionForm& df);
// Selects main activity (1 to 24) with entry 0, or entry k of the selected one.
void select_activity(DefinitionForm& df, int activity);
void select_entry(DefinitionForm& df, int k);

// Draws field f's value as the form shows it (field 9 masked or blank by the rules).
void show_field(DefinitionForm& df, int f, const std::string& text);
// Paints the whole form for its mode.
void paint_definition_form(DefinitionForm& df);
// The message area as it stands when no message is pending.
void restore_message_area(DefinitionForm& df);

// Runs a form until it is left with Esc and the form exit succeeded.
void run_definition_form(UtilitiesState& st, FormMode mode);

}  // namespace vk::utilities
