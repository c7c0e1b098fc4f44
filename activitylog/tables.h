#pragma once
// The activity log program's constant texts: the menu's title and items and the two
// texts of each filter match mode.
#include <array>
#include <string_view>

namespace vk::activitylog {

inline constexpr int kMenuNumbers = 7;  // numbers 1 to 7 are shown; items 1 to 5 named
inline constexpr std::string_view kMenuTitle = "ACTIVITY LOG MAINTENANCE/REPORTS";
inline constexpr std::array<std::string_view, 5> kMenuItems = {
    "Filter Definition ......", "Maintenance", "Reports - Usage", "Reports - Usage/Billing",
    "Billing Rate Table"};

// The match mode's long text on the menu (beside item 1) and its short text on the
// filter screen and in report headings.
inline constexpr std::string_view kMatchingWordLong =
    " Matching Word (Account, Project, User, Etc. ) ";
inline constexpr std::string_view kMatchingCharactersLong =
    " Matching Character(s) and Position(s)         ";
inline constexpr std::string_view kMatchingWordShort = "MW ";
inline constexpr std::string_view kMatchingCharactersShort = "MCP";

}  // namespace vk::activitylog
