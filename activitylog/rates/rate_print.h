#pragma once
// The rate table print-out (ALT P in the editor): every used row with a dashed line under
// it, after the printer preparation screen.
#include "activitylog/state.h"

namespace vk::activitylog {

// False when the print-out went to the printer whole or was cancelled; true when a
// printer error stopped it.
bool print_rate_table(ActivityLogState& st);

}  // namespace vk::activitylog
