#pragma once
#include <optional>
#include <string_view>

#include "activitylog/activitylog_state.h"
#include "framework/chain.h"

namespace vk::activitylog {

// Long texts of the filter match mode (menu) and short texts (filter screen, headings).
std::string_view long_text(MatchMode mode);
std::string_view short_text(MatchMode mode);
void switch_match_mode(ActivityLogState& st);

void start_activity_log(ActivityLogState& st);
void draw_activity_log_menu(ActivityLogState& st);
NextProgram activity_log_menu(ActivityLogState& st);

}  // namespace vk::activitylog

namespace vk {
std::optional<NextProgram> run_activity_log(Machine& m);
}
