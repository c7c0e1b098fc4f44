/*
 * Fills the state record that the menu or the first run's configuration then works from.
 * start_utilities sets the display type and built-in rows, then reads the setup; on a first run it
 * takes the values of set_first_run_values and returns false before any password or path is
 * handled. Otherwise it goes on to the passwords and then the paths.
 */
#include "utilities/start.h"

#include "framework/activities.h"
#include "framework/files/passwords.h"
#include "framework/setup_options.h"
#include "framework/startup.h"
#include "framework/text.h"
#include "utilities/paths.h"

namespace vk::utilities {

namespace {
BuiltInRow row_of(const BuiltInActivity& a) {
    BuiltInRow r{std::string(a.name), std::string(a.sub_menu), {}};
    for (std::size_t i = 0; i < r.sub_names.size(); ++i)
        r.sub_names[i] = std::string(a.sub_names[i]);
    return r;
}
}  // namespace

// Needs st.mono_flag already set, since that picks the colour list.
void set_first_run_values(UtilitiesState& st) {
    SetupRecord& s = st.setup;
    static constexpr std::array<std::string_view, 5> kColour = {"7", "1", "1", "0", "3"};
    static constexpr std::array<std::string_view, 5> kMono = {"0", "7", "15", "7", "0"};
    for (int n = 1; n <= 5; ++n) {
        s.option(n) = std::string(st.mono_flag ? kMono[static_cast<std::size_t>(n - 1)]
                                               : kColour[static_cast<std::size_t>(n - 1)]);
    }
    static constexpr std::array<std::string_view, 11> kOthers = {
        "N ", "N", "N", "N", "              ", "N", "3", " ", "0 ", " ", " "};
    // Option n is at index n - 6, so option 15 takes kOthers[9], a blank.
    for (int n = 6; n <= 16; ++n)
        s.option(n) = std::string(kOthers[static_cast<std::size_t>(n - 6)]);
    s.system_name = fit("VANTORIK NAME", 40);
    s.system_password = blanks(8);
    s.prompt_frequency = 523.25f;
    s.prompt_duration = 3.4125f;
    s.option(kAlternateDrive) = " ";
    s.alternate_path.clear();
    s.alternate_copy = 0;
    s.cga_flag = 0;
    s.mono_flag = st.mono_flag ? 1 : 0;
}

bool start_utilities(UtilitiesState& st) {
    Runtime& rt = st.rt;
    // Bits 4 and 5 of the equipment word both set: an 80-column monochrome adapter.
    st.mono_flag = (rt.machine.bios.equipment_word & 0x30) > 0x20;
    st.w = row_of(kActivityW);
    st.x = row_of(kActivityX);
    // The lambda holds a reference to st and reads the counter at each call, so st must stay in
    // place while rt can call it.
    rt.blanking_not_allowed = [&st] { return st.screen_holds > 0; };

    start_with_setup(rt, st.setup);
    if (is_first_run(st.setup)) {
        // F10 is enabled only at the end of a normal start: the first run has no blanker.
        rt.f10_armed = false;
        st.first_run = true;
        set_first_run_values(st);
        apply_setup(rt, st.setup);
        return false;
    }
    st.setup.system_password = plain_system_password(st.setup, rt.machine.scrambler);
    st.password_active = password_active(st.setup.system_password);
    st.passwords = read_password_file(rt.machine.disk, rt.machine.scrambler);
    // Comes after the file is read, since assigning the whole table would otherwise overwrite W1's
    // copy of the system password.
    st.passwords[password_index(kActivityWNumber, 1)] = st.setup.system_password;
    derive_program_paths(st.setup);
    st.main_on_alternate = derive_alternate_path(st.setup, rt.machine.disk);
    return true;
}

}  // namespace vk::utilities
