#include "mainmenu/program.h"

#include "framework/chain.h"
#include "framework/files/passwords.h"
#include "framework/setup_options.h"
#include "framework/startup.h"
#include "mainmenu/logging.h"
#include "mainmenu/menu.h"
#include "mainmenu/state.h"

namespace vk::mainmenu {

std::optional<NextProgram> run_main_menu(Machine& m) {
    // No setup yet: the utilities program's first run defines the shell, and nothing is
    // written before it has started, so a start that fails leaves the folder as it was.
    if (!file_exists(m.disk, kSetupFile)) return NextProgram{std::string(kUtilitiesProgram)};
    MainMenuState st(m);
    const bool loaded = start_with_setup(st.rt, st.setup);
    if (!loaded || is_first_run(st.setup)) return NextProgram{std::string(kUtilitiesProgram)};
    st.passwords_active = password_active(plain_system_password(st.setup, m.scrambler));
    if (st.passwords_active) st.passwords = read_password_file(m.disk, m.scrambler);
    start_shell_log(st);
    return main_menu(st);
}

}  // namespace vk::mainmenu
