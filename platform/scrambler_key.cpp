/*
 * Parses a scrambler setting strictly, giving a key only when the whole text fits.
 */
#include "platform/scrambler_key.h"

#include <charconv>

namespace vk {

std::optional<ScramblerKey> scrambler_key_from_setting(std::string_view setting) {
    // Ten characters are the least: eight digits, the colon and one offset digit.
    if (setting.size() < 10 || setting[8] != ':') return std::nullopt;
    ScramblerKey key{};
    std::array<bool, 9> seen{};
    for (std::size_t i = 0; i < 8; ++i) {
        const int t = setting[i] - '0';
        // Eight digits from 1 to 8 without a repeat must form a permutation.
        if (t < 1 || t > 8 || seen[static_cast<std::size_t>(t)]) return std::nullopt;
        seen[static_cast<std::size_t>(t)] = true;
        key.table[i] = t;
    }
    const std::string_view k = setting.substr(9);
    const auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), key.offset);
    // Parsing must reach the end, so "2x" fails.
    if (ec != std::errc() || end != k.data() + k.size()) return std::nullopt;
    if (key.offset < 2 || key.offset > 20) return std::nullopt;
    return key;
}

}  // namespace vk
