#pragma once
// The colour set taken from setup options 1 to 5 and the colours of fields and messages.
#include <string_view>

#include "framework/files/setup.h"

namespace vk {

struct ColorSet {
    int c1 = 0;  // title/note foreground
    int c2 = 0;  // title/note background
    int c3 = 0;  // activity code foreground (0-15)
    int c4 = 0;  // activity name/text foreground
    int c5 = 0;  // code/name/text background
    int message_fg = 0;
    int message_bg = 7;
};

// The number of an option string: its decimal value with blanks ignored, read up to the
// first other character ("5 " is 5, "N " and blanks are 0).
int option_number(std::string_view text);

// Fields and messages: black on white over backgrounds 0, 1, 4 and 5, white on black over
// the others; on a CGA (cga_flag 1) the title colours instead.
void derive_message_colors(ColorSet& colors, int cga_flag);
ColorSet colors_from_setup(const SetupRecord& setup);

}  // namespace vk
