/*
 * Runs the closing steps of an editing session: the paths are derived before the setup is saved,
 * and the buffer is emptied last.
 */
#include "utilities/editor/editor_exit.h"

#include "framework/activities.h"
#include "framework/passwords.h"
#include "framework/screen.h"
#include "utilities/form_exit.h"
#include "utilities/paths.h"
#include "utilities/tables.h"

namespace vk::utilities {

void leave_batch_editor(UtilitiesState& st, EditorBuffer& buffer) {
    derive_program_paths(st.setup);
    show_message(st.rt, message(10), 21, 40, 7, 40, true);
    // Presented here so that the message is handed to the display before saving starts.
    st.rt.machine.display.present(st.rt.machine.screen);
    // The system password is held plain and written scrambled.
    save_utilities_setup(st);
    st.password_active = password_active(st.setup.system_password);
    set_password_maintenance(st, false);
    st.function = 0;
    buffer.clear();
}

}  // namespace vk::utilities
