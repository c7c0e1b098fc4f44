#pragma once
// The key with which the shell scrambles stored passwords: a permutation T of 1 to 8 and an
// offset K. It is a setting of the machine (VANTORIK_SCRAMBLER), so that an owner can give
// a machine a key of its own; every program of the machine reads the same setting, so they
// all read and write the same password files. Unset, it is the shell's standard key.
#include <array>
#include <optional>
#include <string_view>

namespace vk {

struct ScramblerKey {
    std::array<int, 8> table;  // T(1) to T(8)
    int offset;                // K
    bool operator==(const ScramblerKey&) const = default;
};

inline constexpr ScramblerKey kStandardScramblerKey{{5, 2, 7, 4, 1, 8, 3, 6}, 2};

// The key a setting "T1T2T3T4T5T6T7T8:K" names (for the standard key "52741836:2"):
// the digits a permutation of 1 to 8, K from 2 to 20, so that T(k) + K is at least 3 (no
// printable character scrambles to a control character or a double quote) and a scrambled
// character stays within the PC's character set. nullopt for anything else.
std::optional<ScramblerKey> scrambler_key_from_setting(std::string_view setting);

}  // namespace vk
