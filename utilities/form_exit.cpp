#include "utilities/form_exit.h"

#include "framework/activities.h"
#include "framework/chain.h"
#include "framework/files/passwords.h"
#include "framework/screen.h"
#include "framework/text.h"
#include "utilities/forms/config_form.h"
#include "utilities/forms/definition_form.h"
#include "utilities/message_area.h"
#include "utilities/paths.h"

namespace vk::utilities {

namespace {
std::string stored_system_password(const UtilitiesState& st) {
    const std::string plain = fit(st.setup.system_password, kPasswordLength);
    return is_blank_password(plain) ? plain : scramble(plain, st.rt.machine.scrambler);
}
}  // namespace

std::vector<FileText> utilities_setup_texts(const UtilitiesState& st) {
    SetupRecord s = st.setup;
    s.system_password = stored_system_password(st);
    return setup_file_texts(st.rt.machine.disk, s, SetupWriter::kUtilities);
}

void save_utilities_setup(UtilitiesState& st) {
    SetupRecord& s = st.setup;
    const std::string plain = fit(s.system_password, kPasswordLength);
    s.system_password = stored_system_password(st);
    try {
        save_setup(st.rt.machine.disk, s, SetupWriter::kUtilities);
    } catch (...) {
        s.system_password = plain;
        throw;
    }
    s.system_password = plain;
}

void write_passwords_if_marked(UtilitiesState& st) {
    if (!st.passwords_must_be_written) return;
    write_password_file(st.rt.machine.disk, st.setup, st.passwords, st.rt.machine.scrambler);
    st.passwords_must_be_written = false;
}

void set_password_maintenance(UtilitiesState& st, bool on) {
    st.password_maintenance = on;
    st.w.sub_names[2] = std::string(on ? kDisablePasswordMaintenance : kEnablePasswordMaintenance);
}

namespace {

// The shell's drive:path as the configuration form may leave it: no longer than its field
// (a setup edited by hand may hold more than the form shows), and holding the main menu
// program.
bool shell_drive_path_usable(UtilitiesState& st) {
    const int width = utilities_fields()[field::kDrivePath].width;
    if (static_cast<int>(rtrim(st.setup.shell_drive_path).size()) > width) return false;
    derive_program_paths(st.setup);
    return file_exists(st.rt.machine.disk, st.setup.program_path + std::string(kMainProgram));
}

}  // namespace

bool leave_form(UtilitiesState& st, FormKind kind) {
    const bool configuration = kind == FormKind::kFirstRun || kind == FormKind::kConfiguration;
    if (configuration && !shell_drive_path_usable(st)) {
        show_form_message(st, 9, true);
        error_tone(st.rt);
        return false;
    }
    derive_program_paths(st.setup);
    if (kind != FormKind::kBatchEditor) {
        // The alternate directory follows the shell's directory, which the form may have
        // changed, so that the setup never names the old one.
        st.main_on_alternate = derive_alternate_path(st.setup, st.rt.machine.disk);
        show_form_message(st, 10, true);
        st.rt.machine.display.present(st.rt.machine.screen);
        save_utilities_setup(st);
        st.password_active = password_active(st.setup.system_password);
        write_passwords_if_marked(st);
    }
    set_password_maintenance(st, false);
    st.function = 0;
    return true;
}

}  // namespace vk::utilities
