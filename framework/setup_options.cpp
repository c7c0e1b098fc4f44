/*
 * Reads the setup's rules from blank-trimmed strings, so filling a field to a wider width changes
 * no answer.
 */
#include "framework/setup_options.h"

#include "framework/text.h"
#include "platform/dos_error.h"

namespace vk {

namespace {
bool blank(const std::string& s) {
    return trim(s).empty();
}

bool holds_an_activity(const SetupRecord& setup) {
    for (const Activity& a : setup.activities) {
        if (!blank(a.name) || !blank(a.sub_menu) || !blank(a.drive_path) || !blank(a.command))
            return true;
        // Sub activities count even when their activity's own fields are blank.
        for (const SubActivity& s : a.subs) {
            if (!blank(s.name) || !blank(s.drive_path) || !blank(s.command)) return true;
        }
    }
    return false;
}

// The line of option n in the file.
constexpr int option_line(int n) {
    // Counts back from the file's end: n = kOptionCount gives line kSetupLines - 3, and each lower
    // option one line less.
    return kSetupLines - 3 - kOptionCount + n;
}
}  // namespace

bool is_first_run(const SetupRecord& setup) {
    // A filled first option settles it; the other fields are then not looked at.
    if (!blank(setup.option(kTitleForeground))) return false;
    if (blank(setup.system_name) && blank(setup.system_password) && !holds_an_activity(setup))
        return true;
    throw DosError(DosErrorCode::kInvalidData, std::string(kSetupFile),
                   option_line(kTitleForeground));
}

bool sound_off(const SetupRecord& setup) {
    return trim(setup.option(kSound)) == "N";
}

void silence_prompt_if_sound_off(SetupRecord& setup) {
    if (!sound_off(setup)) return;
    setup.prompt_frequency = 0;
    setup.prompt_duration = 0;
}

}  // namespace vk
