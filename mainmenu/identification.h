#pragma once
// The identification an activity is logged with: asked on a prompt screen when option 9
// is "1" (optional) or "2" (required), otherwise the default of option 10.
#include <optional>
#include <string>
#include <string_view>

#include "mainmenu/logging.h"

namespace vk::mainmenu {

// The identification to log, without trailing blanks (empty: none), or nullopt when the
// user left the prompt with Esc, which cancels the activity's start. An empty entry gives
// the default when identification is optional and is refused when it is required.
std::optional<std::string> identification_for(MainMenuState& st, const LogRules& rules,
                                              std::string_view title80);

// The prompt alone: the typed identification (trailing blanks removed), or nullopt on Esc.
std::optional<std::string> ask_identification(Runtime& rt, std::string_view title80, bool required);

}  // namespace vk::mainmenu
