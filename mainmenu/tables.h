#pragma once
// The main menu program's constant texts and positions.
#include <string_view>

#include "framework/menu.h"

namespace vk::mainmenu {

// The system name shown when none is set.
inline constexpr std::string_view kDefaultSystemName = "VANTORIK";
inline constexpr std::string_view kMenuHeading = "Main Menu";
inline constexpr std::string_view kSubMenuHeading = "Sub Menu";
// Activities A to L in the left column, M to X in the right.
inline constexpr int kRowsPerColumn = 12;
inline constexpr int kFirstActivityRow = 5;
inline constexpr int kLeftColumn = 3;
inline constexpr int kRightColumn = 42;
inline constexpr int kActivityNameWidth = 34;
inline constexpr KeyLegend kExitLegend{21, 3, "ESC", " Exit to DOS"};
inline constexpr int kSubActivityNameWidth = 60;
// The message area of both menus: the whole 52-character message.
inline constexpr int kMessageRow = 23;
inline constexpr int kMessageCol = 15;

// Message phrases, centred to 52 characters when shown.
inline constexpr std::string_view kMissingBatchFile = "Missing Batch File ";       // + its name
inline constexpr std::string_view kLogNotWritten = "Activity Log Not Written - ";  // + why
inline constexpr std::string_view kBatchNotRead = "Batch File Error - ";           // + why
inline constexpr std::string_view kShellNotStarted = "Login Shell Not Started";

// The identification prompt, on the prompt screen the password is asked on.
inline constexpr std::string_view kIdentificationLabel = "Activity Identification";
inline constexpr int kIdentificationWidth = 14;
inline constexpr std::string_view kIdentificationRequired = "Identification Required";

// Told on the host terminal before a login shell of X1 to X6 starts.
inline constexpr std::string_view kHostShellNotice = "Type exit to return to VANTORIK.";

}  // namespace vk::mainmenu
