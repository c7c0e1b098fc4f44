#pragma once
// The activity log program's message line: row 21, column 2, characters 6 to 46 of a
// 52-character message, blinking; the maintenance warning in its place.
#include "activitylog/state.h"
#include "framework/yes_no.h"

namespace vk::activitylog {

inline constexpr MessageWindow kLogMessageWindow{21, 2, 6, 41};

// A message of the table by number (see Message in tables.h).
void show_log_message(ActivityLogState& st, int message);
// 41 blanks in the message colours.
void clear_log_message(ActivityLogState& st);
// " WARNING:  Above Records Will Be Deleted ", its first word blinking.
void show_delete_warning(ActivityLogState& st);

}  // namespace vk::activitylog
