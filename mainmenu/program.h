#pragma once
// The stand-in for the shell's front program VK5-B000.EXE: it shows the menu that the
// utilities program defines, runs the activities' batch files through the command
// interpreter, writes the activity log, offers the host's shell and starts the
// utilities program.
#include <optional>

#include "framework/chain.h"
#include "platform/machine.h"

namespace vk::mainmenu {

std::optional<NextProgram> run_main_menu(Machine& m);

}  // namespace vk::mainmenu
