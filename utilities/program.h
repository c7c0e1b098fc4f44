#pragma once
// The utilities program VK5-B010.EXE: start-up (or the first run's configuration), the
// utilities menu and the hand-over to the program a menu item starts.
#include <optional>

#include "framework/chain.h"
#include "platform/machine.h"

namespace vk::utilities {

std::optional<NextProgram> run_utilities(Machine& m);

}  // namespace vk::utilities
