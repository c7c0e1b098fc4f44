#pragma once
// The stand-in for the shell's front program VK5-B000.EXE: it shows the menu that the
// utilities program defines and starts the utilities program. Running activities and
// writing the activity log are not part of it yet.
#include <optional>

#include "framework/chain.h"
#include "platform/machine.h"

namespace vk::mainmenu {

std::optional<NextProgram> run_main_menu(Machine& m);

}  // namespace vk::mainmenu
