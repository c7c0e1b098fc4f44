#pragma once
// The main menu program's constant texts and positions.
#include <string_view>

#include "framework/menu.h"

namespace vk::mainmenu {

// The system name shown when none is set.
inline constexpr std::string_view kDefaultSystemName = "VANTORIK";
inline constexpr std::string_view kMenuHeading = "Main Menu";
// Activities A to L in the left column, M to X in the right.
inline constexpr int kRowsPerColumn = 12;
inline constexpr int kFirstActivityRow = 5;
inline constexpr int kLeftColumn = 3;
inline constexpr int kRightColumn = 42;
inline constexpr int kActivityNameWidth = 34;
inline constexpr KeyLegend kExitLegend{21, 3, "ESC", " Exit to DOS"};

}  // namespace vk::mainmenu
