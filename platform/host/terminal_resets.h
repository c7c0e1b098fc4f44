#pragma once
// What a host program may leave behind on the terminal, undone before this program writes
// to it again. A program that ends in the middle of a string (a device control string, an
// operating system command: a sixel image cut short, a binary file sent to the terminal)
// leaves the terminal reading everything that follows as part of that string, so nothing
// written afterwards would be seen.
#include <string_view>

namespace vk {

// CAN cancels a control sequence in progress, and ends a string for a terminal that lets
// it; the string terminator ESC backslash ends a string for every terminal (tmux takes
// nothing else), and outside one it does nothing.
inline constexpr std::string_view kEndOpenString = "\x18\x1b\\";

// Text shown as written: the G0 set shifted in and ASCII again (not the line drawing
// set), normal rendition, characters replacing those under them (no insert mode).
inline constexpr std::string_view kPlainText = "\x0f\x1b(B\x1b[m\x1b[4l";

// The modes that change where and how the screen is drawn: the screen not in reverse
// video, the cursor placed from the screen's corner (no origin mode) with the whole screen
// scrolling, lines wrapping at the right edge, UTF-8 for a terminal that can be switched
// away from it, xterm's modified keys as the terminal had them, the keypad in its normal
// mode.
inline constexpr std::string_view kDrawingModes =
    "\x1b[?5l\x1b[?6l\x1b[r\x1b[?7h\x1b%G\x1b[>4m\x1b>";

}  // namespace vk
