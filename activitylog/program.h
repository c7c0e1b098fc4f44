#pragma once
// The activity log program VK5-B006.EXE: start-up, the activity log menu and the
// hand-over to the utilities or the main menu program.
#include <cstddef>
#include <optional>

#include "activitylog/usage_records.h"
#include "framework/chain.h"
#include "platform/machine.h"

namespace vk::activitylog {

std::optional<NextProgram> run_activity_log(Machine& m);
// The same with what a report run's usage records may take before they go to the work
// files (a test sets it small to see them there).
std::optional<NextProgram> run_activity_log_with_memory(Machine& m, std::size_t usage_memory_bytes);

}  // namespace vk::activitylog
