#pragma once
// The utilities program's constant tables: the message table and the title table. The
// built-in activities W and X are the shell's own (framework/activities.h).
#include <array>
#include <string>
#include <string_view>

namespace vk::utilities {

// Messages 0 to 16 as phrases; message(n) gives the stored 52-character text.
extern const std::array<std::string_view, 17> kMessagePhrases;
std::string message(int n);

// Titles of menu items 1 to 8 (index 0 is item 1): 27 characters for the screens of
// items 1, 3, 4, 5 and 7, 47 for the loading lines of items 2, 6 and 8.
extern const std::array<std::string_view, 8> kTitles;

}  // namespace vk::utilities
