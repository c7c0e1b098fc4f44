#pragma once
// The utilities program's constant tables: the built-in activities W and X, the message
// table and the title table.
#include <array>
#include <string>
#include <string_view>

namespace vk::utilities {

inline constexpr std::string_view kEnablePasswordMaintenance =
    "Enable Password Maintenance ............";
inline constexpr std::string_view kDisablePasswordMaintenance =
    "Disable Password Maintenance ...........";

struct BuiltInActivity {
    std::string_view name;
    std::string_view sub_menu;
    std::array<std::string_view, 8> sub_names;
};

// W, the utilities themselves (W3's name follows the password maintenance state), and X,
// the operating system entries.
extern const BuiltInActivity kActivityW;
extern const BuiltInActivity kActivityX;

// Messages 0 to 16 as phrases; message(n) gives the stored 52-character text.
extern const std::array<std::string_view, 17> kMessagePhrases;
std::string message(int n);

// Titles of menu items 1 to 8 (index 0 is item 1): 27 characters for the screens of
// items 1, 3, 4, 5 and 7, 47 for the loading lines of items 2, 6 and 8.
extern const std::array<std::string_view, 8> kTitles;

}  // namespace vk::utilities
