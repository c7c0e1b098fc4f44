#pragma once
// The activity log program VK5-B006.EXE: start-up, the activity log menu and the
// hand-over to the utilities or the main menu program.
#include <optional>

#include "framework/chain.h"
#include "platform/machine.h"

namespace vk::activitylog {

std::optional<NextProgram> run_activity_log(Machine& m);

}  // namespace vk::activitylog
