#include "framework/files/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/ascii.h"

namespace vk {

namespace {

constexpr int kDoubleDigits = 16;

}  // namespace

NumberText read_number_text(std::string_view text) {
    NumberText out;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        out.sign = text[i];
        ++i;
    }
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') continue;
        if (is_digit(c)) {
            out.digits += c;
        } else if (c == '.' && !point) {
            point = true;
            out.digits += c;
        } else {
            break;
        }
    }
    return out;
}

double text_value(std::string_view text) {
    // The digits are gathered into a plain number text and converted once, so that the
    // value is the nearest double to the decimal text, not an accumulation of roundings.
    const NumberText number = read_number_text(text);
    const std::string& digits = number.digits;
    if (digits.find_first_of("0123456789") == std::string::npos) return 0;
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return number.sign == '-' ? -value : value;
}

int whole_number_value(std::string_view text) {
    const NumberText number = read_number_text(text);
    if (number.sign != 0) return 0;
    constexpr int kPastAnyOption = 1000000;
    int value = 0;
    for (const char c : number.digits) {
        if (c == '.') break;
        value = value * 10 + (c - '0');
        if (value > kPastAnyOption) break;
    }
    return value;
}

std::string double_text(double value) {
    if (value == 0 || !std::isfinite(value)) return " 0";
    std::string out(1, value < 0 ? '-' : ' ');

    // The value rounded to 16 significant digits: mantissa digits and decimal exponent.
    // Written without regard to the locale, which the screen library may have set.
    std::array<char, 48> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific, kDoubleDigits - 1);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t e = sci.find('e');
    int exponent = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    exponent);
    std::string digits;
    for (const char c : sci.substr(0, e)) {
        if (is_digit(c)) digits += c;
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    if (exponent >= kDoubleDigits) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        std::array<char, 16> exp{};  // room for any int, though doubles stop at 308
        std::snprintf(exp.data(), exp.size(), "D+%02d", exponent);
        return out + exp.data();
    }
    if (exponent < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        return out + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        return out;
    }
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace vk
