#pragma once
// The password prompt: a screen of one masked 8-position entry under a title, which
// passes when Enter is pressed on the expected password and keeps asking, with
// "Password Error", until it is or until Esc.
#include <string>
#include <string_view>

#include "framework/runtime.h"

namespace vk {

inline constexpr std::string_view kSystemPasswordLabel = "System Password";
inline constexpr std::string_view kActivityPasswordLabel = "Menu/Activity Password";

enum class PromptResult { kPassed, kEscaped };

// Paints the prompt screen: title80 on row 1, the label on row 3 with the entry at column
// 40, "Message Line" at column 58, the Enter/Escape legend on row 25. Then reads keys:
// letters become capitals, the entry is shown one "*" per character typed, and Enter
// compares all 8 positions with expected (filled with blanks to 8). The entry is never
// kept after the prompt returns.
PromptResult ask_password(Runtime& rt, std::string_view title80, std::string_view label,
                          std::string_view expected);

// One "*" per non-blank character, blanks where the text has blanks.
std::string masked(std::string_view text);

}  // namespace vk
