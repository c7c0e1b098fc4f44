#include "utilities/editor/editor_exit.h"

#include "framework/activities.h"
#include "framework/screen.h"
#include "utilities/paths.h"
#include "utilities/tables.h"

namespace vk::utilities {

void leave_batch_editor(UtilitiesState& st, EditorBuffer& buffer) {
    derive_program_paths(st.setup);
    show_message(st.rt, message(10), 21, 40, 7, 40, true);
    st.rt.machine.display.present(st.rt.machine.screen);
    save_setup(st.rt.machine.disk, st.setup, SetupWriter::kUtilities);
    st.password_active = st.setup.system_password.find_first_not_of(' ') != std::string::npos &&
                         st.setup.system_password.front() != '*';
    st.password_maintenance = false;
    st.w.sub_names[2] = std::string(kEnablePasswordMaintenance);
    st.function = 0;
    buffer.clear();
}

}  // namespace vk::utilities
