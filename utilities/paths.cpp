/*
 * Derives the program's own paths and the alternate one; derive_program_paths must run first,
 * because the alternate path is built from program_path.
 */
#include "utilities/paths.h"

#include "framework/chain.h"
#include "framework/setup_options.h"
#include "framework/text.h"

namespace vk::utilities {

void derive_program_paths(SetupRecord& setup) {
    const std::string t = trim(setup.shell_drive_path);
    const std::size_t len = t.size();
    const bool trailing_backslash = !t.empty() && t.back() == '\\';
    if (trailing_backslash && len > 3) {
        setup.program_path_bare = t.substr(0, len - 1);
        // Filled to the field's width, never cut: a longer path stays whole, to be refused.
        setup.shell_drive_path = setup.program_path_bare;
        if (setup.shell_drive_path.size() < 40) setup.shell_drive_path.resize(40, ' ');
    } else {
        setup.program_path_bare = t;
    }
    setup.program_path = len == 3 ? t : setup.program_path_bare + "\\";
}

bool derive_alternate_path(SetupRecord& setup, const DosFs& disk) {
    const std::string& letter = setup.option(kAlternateDrive);
    if (letter.empty() || letter == " ") {
        setup.alternate_path.clear();
        setup.alternate_copy = 0;
        return false;
    }
    setup.alternate_path =
        letter.substr(0, 1) + setup.program_path.substr(setup.program_path.empty() ? 0 : 1);
    setup.alternate_copy = 1;
    return file_exists(disk, setup.alternate_path + std::string(kMainProgram));
}

}  // namespace vk::utilities
