#pragma once
// The filter's match mode: matching whole words or characters at their positions.
#include <string_view>

#include "activitylog/state.h"

namespace vk::activitylog {

// Long texts of the match mode (menu) and short texts (filter screen, headings).
std::string_view long_text(MatchMode mode);
std::string_view short_text(MatchMode mode);
void switch_match_mode(ActivityLogState& st);

}  // namespace vk::activitylog
