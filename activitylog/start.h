#pragma once
// The activity log program's start-up: the common steps, the names with their billing
// rates, the F1 trap that stops a running report, and matching word mode.
#include "activitylog/state.h"

namespace vk::activitylog {

void start_activity_log(ActivityLogState& st);

}  // namespace vk::activitylog
