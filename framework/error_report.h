#pragma once
// The line a program leaves on the host's standard error when it ends on an error. Names
// in it come from files and settings, so they are shown the way the screen shows them:
// every byte through the PC's character set (a control byte as its glyph, never raw), and
// a name of more than kMaxNameChars characters cut with "...".
#include <exception>
#include <string>
#include <string_view>

#include "platform/host_text.h"

namespace vk {

inline constexpr std::size_t kMaxNameChars = 80;
// A DOS name (PC characters) as UTF-8 for the host's terminal, cut when too long.
std::string shown_name(std::string_view cp437);
// "PROGRAM: message\n" for an error that ended the program: a DosError as its DOS text,
// the file and the line; anything else as host text.
std::string error_report(std::string_view program, const std::exception& error);

}  // namespace vk
