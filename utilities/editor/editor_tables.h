#pragma once
// The batch file editor's fixed texts: its title row, key legend, own messages, and the
// two pages of batch command help.
#include <array>
#include <optional>
#include <string_view>

namespace vk::utilities {

// Row 1 before the page number: "^", "CTRL", the item's title between blanks.
inline constexpr std::string_view kEditorTitleStart = "^CTRL";
inline constexpr std::string_view kFileNameLabel = "DRIVE:PATH\\FILENAME.EXT = ";

// The message area: row 21, columns 41 to 79.
inline constexpr int kEditorMessageRow = 21;
inline constexpr int kEditorMessageCol = 41;
inline constexpr int kEditorMessageWidth = 39;
inline constexpr std::string_view kEndOfFile = "          *** End of File ***          ";
inline constexpr std::string_view kAreYouSure = "Are You Sure (Y or N) ?";
inline constexpr std::string_view kFileTooLarge = "File Too Large for Editor";

// One item of the key legend: the key's name in the title colours, then what it does.
struct LegendItem {
    std::string_view key;
    std::string_view meaning;
};
// Rows 21, 23 and 25, from column 5 (character 24 and 25 are the arrows up and down).
extern const std::array<LegendItem, 2> kLegendRow21;
extern const std::array<LegendItem, 4> kLegendRow23;
extern const std::array<LegendItem, 4> kLegendRow25;

// The help box: rows 3 to 24, columns 17 to 79. A page row that is not written keeps what
// the page before left there.
inline constexpr int kHelpTop = 3;
inline constexpr int kHelpRows = 22;
inline constexpr int kHelpCol = 17;
inline constexpr int kHelpWidth = 63;
using HelpPage = std::array<std::optional<std::string_view>, kHelpRows>;
extern const HelpPage kHelpPage1;
extern const HelpPage kHelpPage2;

}  // namespace vk::utilities
