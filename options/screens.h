#pragma once
// Painting the two option screens and their message area.
#include <string_view>

#include "options/state.h"

namespace vk::options {

enum class Painting {
    kFull,     // cleared, with the title (and on screen 1 the colour samples)
    kPartial,  // labels, values, notes and legend over what is there: after a colour change
};

void paint_screen(OptionsState& s, int screen, Painting painting);

// A 52-character message in a window, in the message colours (blinking when asked).
void show_window(OptionsState& s, std::string_view text52, const MessageWindow& window, bool blink);

}  // namespace vk::options
