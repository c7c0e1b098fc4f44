#pragma once
// Item 5 of the activity log menu: the full-screen editor of the billing rate table.
// Rows are edited in place, inserted, deleted, moved and printed; leaving with ESC saves
// the table and attaches the rates to the activity names again.
#include "activitylog/state.h"

namespace vk::activitylog {

void edit_rate_table(ActivityLogState& st);

}  // namespace vk::activitylog
