#pragma once
// The password prompt: one masked 8-position entry on the prompt screen, passed by Enter
// on the expected password and asked again, with "Password Error", until it is or Esc.
#include <string>
#include <string_view>

#include "framework/prompt_screen.h"
#include "framework/runtime.h"

namespace vk {

inline constexpr std::string_view kSystemPasswordLabel = "System Password";
inline constexpr std::string_view kActivityPasswordLabel = "Menu/Activity Password";

enum class PromptResult { kPassed, kEscaped };

// Asks under title80 with the label; Enter compares all 8 positions with expected (filled
// with blanks to 8). The entry is never kept after the prompt returns.
PromptResult ask_password(Runtime& rt, std::string_view title80, std::string_view label,
                          std::string_view expected);

}  // namespace vk
