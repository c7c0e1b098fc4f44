#pragma once
// The filter screen of menu items 2 to 4: the date range, the reports wanted and the
// identification filter, edited with the field editor; ENTER starts the run.
#include "activitylog/run/filter_fields.h"
#include "activitylog/state.h"
#include "framework/form.h"

namespace vk::activitylog {

// Which screen: maintenance (choice 2), usage (3) or usage/billing (4).
enum class FilterScreen { kMaintenance = 2, kUsage = 3, kBilling = 4 };

// The field positions of the filter screen (fields 1 to 9).
const FieldTable& filter_field_table();

// Draws the whole screen with the fields' values.
void draw_filter_screen(ActivityLogState& st, FilterScreen screen, FilterFields& fields);

// Runs the screen from the menu until ESC: editing, the confirmation in maintenance, the
// printer check and the runs. The fields keep their values between runs.
void run_filter_screen(ActivityLogState& st, FilterScreen screen);

}  // namespace vk::activitylog
