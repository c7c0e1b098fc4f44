#pragma once
// Digits and letters of the PC's bytes by their ASCII codes alone: the host's locale must
// not decide what a DOS byte is, and the bytes from 80h up are never letters here.
#include <string>
#include <string_view>

namespace vk {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_capital(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool is_small_letter(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool is_letter(char c) {
    return is_capital(c) || is_small_letter(c);
}

// Letters a to z as capitals; every other character as it is.
constexpr char upper_ascii(char c) {
    return is_small_letter(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
// Letters A to Z as small letters; every other character as it is.
constexpr char lower_ascii(char c) {
    return is_capital(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string upper_ascii(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = upper_ascii(c);
    return s;
}
inline std::string lower_ascii(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = lower_ascii(c);
    return s;
}

}  // namespace vk
