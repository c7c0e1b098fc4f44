#pragma once
// A usage record as the identification summary's records hold it, in memory and in the
// work file alike: one 32-bit word for the usual pair (its activity code in the top byte,
// its hours in the 24 bits below), three for hours that do not fit there, and a word of its
// own where a key's records pass from one identification to another.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "activitylog/reports/usage_totals.h"
#include "framework/files/exact_numbers.h"

namespace vk::activitylog::usage_words {

// Activity codes "A0" to "Z8", by their code_number.
inline constexpr std::uint32_t kCodes = kCodeNumbers;

// "A0" to "Z8", two characters each, by code number.
inline constexpr std::array<char, 2 * kCodes> kCodeText = [] {
    std::array<char, 2 * kCodes> t{};
    for (std::uint32_t c = 0; c < kCodes; ++c) {
        t[2 * c] = static_cast<char>('A' + c / kSubCodes);
        t[2 * c + 1] = static_cast<char>('0' + c % kSubCodes);
    }
    return t;
}();
inline std::string_view code_text(std::uint32_t code) {
    return std::string_view(kCodeText.data() + 2 * code, 2);
}

inline constexpr unsigned kTopShift = 24;
inline constexpr std::uint32_t kLowMask = (std::uint32_t{1} << kTopShift) - 1;
// Top byte of a word that names the identification of the records after it: the low 24
// bits are its place in the key's list of identifications.
inline constexpr std::uint32_t kSwitchMark = 0xFE;
// Top byte of a record whose hours take the next two words (low half, then high half);
// its code is the low byte.
inline constexpr std::uint32_t kWideMark = 0xFF;
// The identifications one key can list.
inline constexpr std::size_t kMaxIdsPerKey = std::size_t{1} << kTopShift;

// Hours that fit in the 24 bits of a one-word record (every pair within a year does).
inline constexpr Thousandths kNarrowLowest = -(Thousandths{1} << 23);
inline constexpr Thousandths kNarrowHighest = (Thousandths{1} << 23) - 1;

constexpr bool fits_one_word(Thousandths hours) {
    return hours >= kNarrowLowest && hours <= kNarrowHighest;
}
constexpr std::uint32_t one_word(std::uint32_t code, Thousandths hours) {
    return code << kTopShift | (static_cast<std::uint32_t>(hours) & kLowMask);
}
constexpr Thousandths hours_of_one_word(std::uint32_t word) {
    // The 24 bits moved to the top and back, so that the sign comes with them.
    return static_cast<std::int32_t>(word << 8) >> 8;
}
constexpr std::uint32_t wide_word(std::uint32_t code) {
    return kWideMark << kTopShift | code;
}
constexpr std::uint32_t wide_low(Thousandths hours) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hours));
}
constexpr std::uint32_t wide_high(Thousandths hours) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hours) >> 32);
}
constexpr Thousandths hours_of_wide(std::uint32_t low, std::uint32_t high) {
    return static_cast<Thousandths>(std::uint64_t{high} << 32 | low);
}
constexpr std::uint32_t switch_word(std::uint32_t place) {
    return kSwitchMark << kTopShift | place;
}

}  // namespace vk::activitylog::usage_words
