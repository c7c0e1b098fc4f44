/*
 * Holds the fixed layout of the options screens and the prompt tones as plain arrays, with two
 * small functions that hand out the field table and look up a tone. Field and option numbers start
 * at 1 while the arrays start at 0, so entry n - 1 belongs to field n. Rows in the notes and
 * samples are matched by hand to the field rows, so moving a field means moving its neighbours
 * too.
 */
#include "options/tables.h"

#include <vector>

namespace vk::options {

// Each entry is row, column and width. The rows start again at 3 with the twelfth entry, the first
// field of screen 2.
const std::array<FieldPos, kOptionFieldCount> kOptionFieldPositions = {{
    {3, 46, 1},
    {5, 46, 1},
    {7, 46, 2},
    {9, 46, 1},
    {11, 46, 1},
    {13, 46, 2},
    {15, 46, 1},
    {17, 46, 1},
    {19, 46, 1},
    {21, 46, 14},
    {23, 46, 1},
    {3, 46, 1},
    {5, 46, 1},
    {7, 46, 2},
    {9, 46, 1},
    {11, 46, 1},
}};

FieldTable option_field_table() {
    return FieldTable(
        std::vector<FieldPos>(kOptionFieldPositions.begin(), kOptionFieldPositions.end()));
}

// The six blanks in the third label leave room for the word "Code", which is painted separately in
// its own colour.
const std::array<std::string_view, kOptionFieldCount> kOptionLabels = {
    "Title/Note Foreground Color",
    "Title/Note Background Color",
    "Activity      Foreground Color",
    "Activity Name/Text Foreground Color",
    "Code/Name/Text Background Color",
    "Screen Dimmer (1 - 99 Minutes or N)",
    "Basic Activity Log (Y or N)",
    "Expanded Activity Log (1, 2, or N)",
    "Activity Identification (1, 2, or N)",
    "Default Activity Identification",
    "Log Non Identified Activity (Y or N)",
    "Sound on Error/Prompt (1 - 5 or N)",
    "Not Used",
    "Line Feeds before Printing (0 - 99)",
    "Not Used",
    "Monitor Configuration (M, C, E, or V)",
};

// The right-hand block names what screen 1 holds, the left-hand block screen 2.
const std::array<PlacedText, 6> kMenuContentsPanel = {{
    {5, 17, "                       Color         "},
    {6, 39, " Screen Dimmer "},
    {7, 39, " Activity Log  "},
    {7, 17, "   Sound       "},
    {8, 19, " Printer     "},
    {9, 19, " Monitor     "},
}};

const std::array<PlacedText, 3> kScreen1Notes = {{
    {15, 48, "    A thru V Menu Activity      "},
    {17, 48, " 1  Other     2  Total System   "},
    {19, 48, " 1  Optional  2  Required       "},
}};

// Rows 7 and 8 stand beside field 14, rows 11 to 14 beside field 16.
const std::array<PlacedText, 6> kScreen2Notes = {{
    {7, 49, "   Depress ALT L to execute    "},
    {8, 51, " Line Feeds before Printing. "},
    {11, 48, "   M  Monochrome                "},
    {12, 50, " C  Color - CGA               "},
    {13, 50, " E  Color - EGA               "},
    {14, 50, " V  Color - VGA/Other         "},
}};

// Only field 3 takes two digits, so it alone has a second row, with samples 8 to 15; the other
// colour fields show 0 to 7.
const std::array<SampleRow, 6> kSampleRows = {{
    {3, 0, SampleStyle::kForeground},
    {5, 0, SampleStyle::kBackground},
    {7, 0, SampleStyle::kForeground},
    {8, 8, SampleStyle::kForeground},
    {9, 0, SampleStyle::kForeground},
    {11, 0, SampleStyle::kBackground},
}};

// As the pitch rises the tone shortens in equal steps of 0.56875 ticks, from 4.55 (about a quarter
// of a second at 18.2 ticks a second) to half of that.
const std::array<SoundLevel, 6> kSoundLevels = {{
    {'1', 440.0f, 4.55f},
    {'2', 493.88f, 3.98125f},
    {'3', 523.25f, 3.4125f},
    {'4', 784.875f, 2.84375f},
    {'5', 1046.5f, 2.275f},
    {'N', 0.0f, 0.0f},
}};

// 'N' is found and gives a level of zero frequency and duration; an empty result means the key is
// not in the table, as with a small 'n'.
std::optional<SoundLevel> sound_level(char key) {
    for (const SoundLevel& level : kSoundLevels) {
        if (level.key == key) return level;
    }
    return std::nullopt;
}

}  // namespace vk::options
