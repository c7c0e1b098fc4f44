// What each field of the definition forms edits, for the selected activity and entry.
#include "framework/activities.h"
#include "framework/files/passwords.h"
#include "framework/text.h"
#include "utilities/forms/definition_form.h"

namespace vk::utilities {

namespace {

// Null for no selection and for the built-in W and X; activity 1 (A) is element 0.
Activity* stored_activity(DefinitionForm& df) {
    if (df.activity < 1 || df.activity > kStoredActivities) return nullptr;
    return &df.st.setup.activities[static_cast<std::size_t>(df.activity - 1)];
}

// Null unless W or X is selected, so this and stored_activity are not both set.
BuiltInRow* builtin_row(DefinitionForm& df) {
    if (df.activity == kActivityWNumber) return &df.st.w;
    if (df.activity == kActivityXNumber) return &df.st.x;
    return nullptr;
}

}  // namespace

// Returns a copy. With no activity selected, field_ref falls through to the cleared scratch, which
// gives "".
std::string sub_menu_flag(DefinitionForm& df) {
    return field_ref(df, field::kSubMenu);
}

// The reference leads into the live setup, password or form state, so writing through it changes
// that state at once.
std::string& field_ref(DefinitionForm& df, int f) {
    UtilitiesState& st = df.st;
    Activity* a = stored_activity(df);
    BuiltInRow* b = builtin_row(df);
    // With entry 0 this wraps to a huge index, so k may be used only after entry 0 has been ruled
    // out.
    const auto k = static_cast<std::size_t>(df.entry - 1);
    switch (f) {
        case field::kSystemName:
            return st.setup.system_name;
        case field::kMainCode:
            return df.main_code;
        case field::kMainName:
            if (a) return a->name;
            if (b) return b->name;
            break;
        case field::kSubMenu:
            if (a) return a->sub_menu;
            if (b) return b->sub_menu;
            break;
        case field::kSubCode:
            return df.sub_code;
        case field::kSubName:
            if (df.entry == 0) break;
            if (a) return a->subs[k].name;
            if (b) return b->sub_names[k];
            break;
        case field::kDrivePath:
            if (a) return df.entry == 0 ? a->drive_path : a->subs[k].drive_path;
            // W1 must be tested before the other built-in entries, whose text is dropped at the
            // next selection.
            if (df.w1()) return st.setup.shell_drive_path;
            if (b) return df.builtin_drive_path;
            break;
        case field::kCommand:
            if (a) return df.entry == 0 ? a->command : a->subs[k].command;
            if (b) return df.builtin_command;
            break;
        case field::kPassword:
            if (df.w1()) return st.setup.system_password;
            if (df.activity >= 1) {
                return st
                    .passwords[static_cast<std::size_t>(password_index(df.activity, df.entry))];
            }
            break;
        default:
            break;
    }
    // Emptied at each use, so text typed into a field without a value does not come back later.
    df.scratch.clear();
    return df.scratch;
}

void select_activity(DefinitionForm& df, int activity) {
    df.activity = activity;
    df.entry = 0;
    df.builtin_drive_path.clear();
    df.builtin_command.clear();
}

void select_entry(DefinitionForm& df, int k) {
    df.entry = k;
    // The built-in entries store nothing but W1's drive:path; W1 runs VANT.
    df.builtin_drive_path.clear();
    // The entry must be set first, because w1() reads it.
    df.builtin_command = df.w1() ? "VANT" : "";
}

}  // namespace vk::utilities
