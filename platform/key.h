#pragma once
// A key as the PC delivers it: an ordinary character, or NUL followed by a scan code.
#include <cstdint>

namespace vk {

struct Key {
    std::uint8_t ch = 0;    // the character; 0 for an extended key
    std::uint8_t scan = 0;  // the scan code of an extended key, else 0

    static constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended(std::uint8_t s) { return Key{0, s}; }
    constexpr bool is_extended() const { return ch == 0; }
    constexpr bool is_char(std::uint8_t c) const { return ch == c && ch != 0; }
    constexpr bool is_scan(std::uint8_t s) const { return ch == 0 && scan == s; }
    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Scan codes of the extended keys the programs use.
namespace scan {
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                              kF8 = 66, kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                              kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kCtrlPgUp = 132, kCtrlPgDn = 118, kCtrlHome = 119, kCtrlEnd = 117,
                              kCtrlLeft = 115, kCtrlRight = 116;
inline constexpr std::uint8_t kAltI = 23, kAltP = 25, kAltD = 32, kAltF = 33, kAltH = 35,
                              kAltL = 38;
// Not a PC code: a character typed on the host that the PC's character set cannot show (a
// euro sign, an emoji). No program takes it, so it is refused like any key it has no use
// for, with the prompt tone, instead of vanishing unheard.
inline constexpr std::uint8_t kUnmappable = 255;
}  // namespace scan

namespace ascii {
inline constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
}

}  // namespace vk
