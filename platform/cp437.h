#pragma once
// Code page 437, the PC's character set, against Unicode.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The Unicode code point shown for a CP437 byte; the control range maps to its glyphs
// (1 to the smiling face, 4 to the diamond, 24 to the up arrow, ...), 0 to a blank.
char32_t cp437_to_unicode(std::uint8_t ch);
// The CP437 byte of a code point, when the character set has it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t cp);
// Convenience for text: every byte mapped, encoded as UTF-8.
std::string cp437_to_utf8(std::string_view cp437);
// Appends a code point to text in UTF-8.
void append_utf8(std::string& out, char32_t cp);
// UTF-8 text to CP437 bytes; characters that CP437 lacks become '?'.
std::string utf8_to_cp437(std::string_view utf8);

}  // namespace vk
