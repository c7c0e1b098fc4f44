#pragma once
// The screen reaches the terminal as UTF-8 (the PC's line and block characters among it),
// so a program runs only in a locale whose character type is UTF-8: in any other the
// terminal would show its bytes as garbage.
#include <string>
#include <string_view>

namespace vk {

// Takes the character type of the locale the environment names (LC_ALL, LC_CTYPE, LANG)
// for the process. Throws std::runtime_error, before anything reaches the terminal, when
// it is not UTF-8 or is not there: the text names the locale and how to set one.
void take_utf8_locale();

// The text of that refusal. name: the locale the environment names; installed: whether the
// host has it; codeset: its character set, when installed.
std::string locale_refusal_text(std::string_view name, bool installed, std::string_view codeset);

}  // namespace vk
