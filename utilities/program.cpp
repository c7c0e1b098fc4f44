#include "utilities/program.h"

#include "utilities/forms/config_form.h"
#include "utilities/menu.h"
#include "utilities/start.h"
#include "utilities/tables.h"

namespace vk::utilities {

std::optional<NextProgram> run_utilities(Machine& m) {
    UtilitiesState st(m);
    if (!start_utilities(st)) {
        // The first run asks only for the shell's DRIVE:PATH, then starts the main menu.
        run_first_run_configuration(st);
        return chain_to(st.rt, st.setup, kTitles[7], 16, 17, kMainProgram,
                        ProgramSource::kProgramPath);
    }
    return utilities_menu(st);
}

}  // namespace vk::utilities
