#pragma once
// The options program VK5-B002.EXE: start-up, the menu, the two option screens, and the
// hand-over to the utilities or the main menu program.
#include <optional>

#include "framework/chain.h"
#include "platform/machine.h"

namespace vk::options {

std::optional<NextProgram> run_options(Machine& m);

}  // namespace vk::options
