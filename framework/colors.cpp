/*
 * Turns the colour options of the setup, held as text, into the numbers of a ColorSet and picks
 * the message colours from them. That choice reads c1, c2 and c5, so these must be set before
 * derive_message_colors() is called, as colors_from_setup() does.
 */
#include "framework/colors.h"

#include "framework/files/number_text.h"
#include "framework/setup_options.h"
#include "platform/ascii.h"

namespace vk {

int option_number(std::string_view text) {
    return whole_number_value(text);
}

void derive_message_colors(ColorSet& colors, int cga_flag) {
    if (cga_flag == 1) {
        colors.message_fg = colors.c1;
        colors.message_bg = colors.c2;
        return;
    }
    // The text background decides: 4 gives messages 0 on 7, while 2, like any number not listed,
    // gives 7 on 0.
    switch (colors.c5) {
        case 0:
        case 1:
        case 4:
        case 5:
            colors.message_fg = 0;
            colors.message_bg = 7;
            break;
        default:
            colors.message_fg = 7;
            colors.message_bg = 0;
            break;
    }
}

ColorSet colors_from_setup(const SetupRecord& setup) {
    ColorSet c;
    c.c1 = option_number(setup.option(kTitleForeground));
    c.c2 = option_number(setup.option(kTitleBackground));
    c.c3 = option_number(setup.option(kCodeForeground));
    c.c4 = option_number(setup.option(kTextForeground));
    c.c5 = option_number(setup.option(kTextBackground));
    derive_message_colors(c, setup.cga_flag);
    return c;
}

}  // namespace vk
