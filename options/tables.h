#pragma once
// The options program's constant data: field positions, labels, titles, messages, the
// texts placed on the menu and the two screens, the colour samples and the sound levels.
#include <array>
#include <optional>
#include <string_view>

#include "framework/form.h"
#include "framework/screen.h"

namespace vk::options {

inline constexpr int kOptionFieldCount = 16;

// Field n edits option n; screen 1 holds fields 1 to 11, screen 2 fields 12 to 16.
extern const std::array<FieldPos, kOptionFieldCount> kOptionFieldPositions;
FieldTable option_field_table();

struct ScreenFields {
    int first;
    int last;
};
constexpr ScreenFields screen_fields(int screen) {
    return screen == 1 ? ScreenFields{1, 11} : ScreenFields{12, 16};
}
constexpr int screen_of_field(int field) {
    return field <= 11 ? 1 : 2;
}

// Labels in option order, as the screens show them.
extern const std::array<std::string_view, kOptionFieldCount> kOptionLabels;
// The label's leader: one blank and 35 periods, the whole cut to this width, then " = ".
inline constexpr int kLabelWidth = 41;
inline constexpr int kLeaderPeriods = 35;
inline constexpr std::string_view kLabelEquals = " = ";
// Field 3's label shows the word "Code" in the code colour.
inline constexpr int kCodeWordRow = 7;
inline constexpr int kCodeWordCol = 11;
inline constexpr std::string_view kCodeWord = "Code";

inline constexpr std::string_view kOptionsMenuTitle =
    "                                     OPTIONS                                    ";
inline constexpr std::array<std::string_view, 2> kScreenTitles = {
    "                                     OPTIONS                          SCREEN 01 ",
    "                                     OPTIONS                          SCREEN 02 ",
};

inline constexpr std::string_view kMessageLineText =
    "                    Message Line                    ";
inline constexpr std::string_view kMatchingColorsError =
    "               Matching Colors Error                ";
inline constexpr std::string_view kSavingSetup =
    "               Saving VANTORIK Setup                ";

inline constexpr MessageWindow kScreen1MessageWindow{23, 48, 11, 32};
inline constexpr MessageWindow kScreen2MessageWindow{13, 2, 7, 41};
inline constexpr MessageWindow kScreen2SavingWindow{13, 2, 6, 41};
// The colour error always shows in screen 1's message area.
inline constexpr MessageWindow kMatchingColorsWindow = kScreen1MessageWindow;

struct PlacedText {
    int row;
    int col;
    std::string_view text;
};

// The menu.
inline constexpr PlacedText kMenuHeading{3, 39, "Menu"};
inline constexpr int kMenuNumbers = 7;  // numbers 1 to 7 are shown; only 1 and 2 work
inline constexpr std::array<std::string_view, 2> kMenuScreenNames = {"Screen 01", "Screen 02"};
// The contents panel, in the title colours.
extern const std::array<PlacedText, 6> kMenuContentsPanel;

// The screens' notes in the title colours, and screen 1's column ruler above field 10.
extern const std::array<PlacedText, 3> kScreen1Notes;
extern const std::array<PlacedText, 6> kScreen2Notes;
inline constexpr PlacedText kColumnRuler{20, 46, "12345678901234"};

// The screens' key legend: "PG " and the arrows in the title colours, " Screen " and the
// arrows in the text colours, then ESC and its meaning.
inline constexpr std::array<int, 2> kScreenLegendRows = {25, 15};
inline constexpr int kScreenLegendCol = 2;
inline constexpr std::string_view kPageKeys = "PG \x18\x19";
inline constexpr std::string_view kPageMeaning = " Screen \x18\x19  ";
inline constexpr std::string_view kEscKey = "ESC";
inline constexpr std::string_view kEscMeaning = " Save Setup and Exit";

// Colour samples next to the colour fields of screen 1, three characters each.
inline constexpr std::array<int, 8> kSampleColumns = {49, 53, 57, 61, 65, 69, 73, 77};
enum class SampleStyle {
    kForeground,  // sample n in n on 0; " 0 " in 0 on 7
    kBackground,  // sample n in 0 on n; " 0 " in 7 on 0
};
struct SampleRow {
    int row;
    int first_number;  // the samples show first_number to first_number + 7
    SampleStyle style;
};
extern const std::array<SampleRow, 6> kSampleRows;

// Sound levels of option 12: the prompt tone's frequency (Hz) and duration (ticks).
struct SoundLevel {
    char key;
    float frequency;
    float duration;
};
extern const std::array<SoundLevel, 6> kSoundLevels;
std::optional<SoundLevel> sound_level(char key);

}  // namespace vk::options
