#pragma once
// The activity log menu: items 1 to 5, F8 for the utilities, ESC for the main menu.
#include "activitylog/state.h"
#include "framework/chain.h"

namespace vk::activitylog {

void draw_activity_log_menu(ActivityLogState& st);
// The menu's key loop; returns the program to start.
NextProgram activity_log_menu(ActivityLogState& st);

}  // namespace vk::activitylog
