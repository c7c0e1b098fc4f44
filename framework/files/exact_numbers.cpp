#include "framework/files/exact_numbers.h"

#include <cmath>
#include <cstdlib>

#include "platform/ascii.h"

namespace vk {

namespace {

std::int64_t power_of_ten(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

std::string with_leading_zeros(std::int64_t n, std::size_t width) {
    std::string s = std::to_string(n);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

// The digits of a non-negative value in units of 10^-scale, with `decimals` decimals
// (the value already rounded to them) and at least min_integer_digits before the point.
std::string fixed_digits(std::int64_t value, int scale, int decimals,
                         std::size_t min_integer_digits) {
    const std::int64_t unit = power_of_ten(scale);
    std::string s = with_leading_zeros(value / unit, min_integer_digits);
    if (decimals > 0) {
        const std::int64_t frac = (value % unit) / power_of_ten(scale - decimals);
        s += "." + with_leading_zeros(frac, static_cast<std::size_t>(decimals));
    }
    return s;
}

}  // namespace

std::int64_t divide_half_up(std::int64_t value, std::int64_t divisor) {
    const bool negative = (value < 0) != (divisor < 0);
    const std::uint64_t v =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::uint64_t d =
        divisor < 0 ? 0 - static_cast<std::uint64_t>(divisor) : static_cast<std::uint64_t>(divisor);
    const std::uint64_t q = v / d + ((v % d) >= d - (v % d) ? 1 : 0);
    const auto r = static_cast<std::int64_t>(q);
    return negative ? -r : r;
}

std::int64_t round_decimals(std::int64_t value, int scale, int decimals) {
    if (decimals >= scale) return value;
    const std::int64_t step = power_of_ten(scale - decimals);
    return divide_half_up(value, step) * step;
}

std::string picture(std::int64_t value, int scale, int integer_positions, int decimals) {
    std::string out;
    append_picture(out, value, scale, integer_positions, decimals);
    return out;
}

void append_picture(std::string& out, std::int64_t value, int scale, int integer_positions,
                    int decimals) {
    // Every line of a summary prints three or four of these, so the text is built right
    // to left in one buffer and allocated once.
    const std::int64_t rounded = round_decimals(value, scale, decimals);
    // The digits come off the magnitude one by one (a division by the constant ten): the
    // places past the decimals shown (zeros once rounded), the decimals, then the whole part.
    std::uint64_t digits =
        rounded < 0 ? 0 - static_cast<std::uint64_t>(rounded) : static_cast<std::uint64_t>(rounded);
    for (int d = decimals; d < scale; ++d) digits /= 10;
    char buf[48];
    char* const end = buf + sizeof buf;
    char* p = end;
    for (int d = 0; d < decimals; ++d) {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (digits > 0);
    if (rounded < 0) *--p = '-';
    const auto length = static_cast<std::size_t>(end - p);
    const std::size_t width =
        static_cast<std::size_t>(integer_positions) + (decimals > 0 ? 1 + decimals : 0);
    if (length > width) {
        out += '%';
        out.append(p, length);
        return;
    }
    out.append(width - length, ' ');
    out.append(p, length);
}

namespace {
// "dddd.ddd" or "-ddd.ddd", the hours text of a usage line, as thousandths.
bool hours_text_thousandths(std::string_view text, std::int64_t& value) {
    if (text.size() != 8 || text[4] != '.') return false;
    const bool negative = text[0] == '-';
    std::int64_t v = 0;
    for (std::size_t i = negative ? 1 : 0; i < 8; ++i) {
        if (i == 4) continue;
        const char c = text[i];
        if (!is_digit(c)) return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}
}  // namespace

std::int64_t decimal_text_value(std::string_view text, int scale, ExtraDigits extra) {
    if (std::int64_t v = 0; scale == 3 && hours_text_thousandths(text, v)) return v;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::int64_t unit = power_of_ten(scale);
    // The whole part stops growing here: with its decimals and the rounding it still fits.
    const std::int64_t whole_bound = INT64_MAX / unit - 1;
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int decimals_seen = -1;  // -1 before the point
    bool round_up = false;
    bool rounding_digit_seen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') continue;
        if (c == '.' && decimals_seen < 0) {
            decimals_seen = 0;
            continue;
        }
        if (!is_digit(c)) break;
        const int digit = c - '0';
        if (decimals_seen < 0) {
            whole = whole > (whole_bound - digit) / 10 ? whole_bound : whole * 10 + digit;
        } else if (decimals_seen < scale) {
            fraction = fraction * 10 + digit;
            ++decimals_seen;
        } else if (!rounding_digit_seen) {
            // The first digit past the scale decides the rounding; later ones cannot.
            round_up = extra == ExtraDigits::kRoundHalfUp && digit >= 5;
            rounding_digit_seen = true;
        }
    }
    for (int d = decimals_seen < 0 ? 0 : decimals_seen; d < scale; ++d) fraction *= 10;
    const std::int64_t value = whole * unit + fraction + (round_up ? 1 : 0);
    return negative ? -value : value;
}

// Within these the hours text keeps all three decimals.
constexpr Thousandths kLargestWithThreeDecimals = 9999999, kSmallestWithThreeDecimals = -999999;

bool keeps_three_decimals(Thousandths hours) {
    return hours >= kSmallestWithThreeDecimals && hours <= kLargestWithThreeDecimals;
}

namespace {

// The text of a span whose thousandths fit: the digits straight into place, as nearly
// every pair's are.
HoursText three_decimal_text(Thousandths hours) {
    const bool negative = hours < 0;
    HoursText out;
    out.text.assign(8, '0');
    std::uint64_t m = static_cast<std::uint64_t>(negative ? -hours : hours);
    for (std::size_t at = 7; at > 0; --at) {
        if (at == 4) continue;
        out.text[at] = static_cast<char>('0' + m % 10);
        m /= 10;
    }
    out.text[4] = '.';
    out.text[0] = negative ? '-' : static_cast<char>('0' + m % 10);
    out.value = hours;
    return out;
}

// The text of a span too wide for three decimals. magnitude_at(decimals) gives the span's
// magnitude rounded half up to that many decimals, in thousandths; each width is tried
// with a rounding of its own from the span as it is, so no figure is rounded twice.
template <class MagnitudeAt>
HoursText narrowed_text(bool negative, MagnitudeAt magnitude_at) {
    constexpr int kScale = 3;
    // A positive text keeps four integer digits; a negative one gives its first to the sign.
    const std::size_t width = negative ? 7 : 8;
    const std::size_t min_integer_digits = negative ? 3 : 4;
    HoursText out;
    for (int decimals = kScale; decimals >= 0; --decimals) {
        const std::int64_t rounded = magnitude_at(decimals);
        std::string digits = fixed_digits(rounded, kScale, decimals, min_integer_digits);
        if (digits.size() > width && decimals > 0) continue;
        if (decimals == 0 && digits.size() + 1 <= width) digits += '.';
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        out.text = (negative ? "-" : "") + digits;
        out.value = negative ? -rounded : rounded;
        return out;
    }
    return out;  // not reached: the loop returns at 0 decimals
}

// The magnitude of a span of seconds in hours, rounded half up to `decimals` decimals
// (0 to 3) and given in thousandths.
std::int64_t seconds_rounded(double seconds, int decimals) {
    const double magnitude = std::fabs(seconds);
    const std::int64_t unit = power_of_ten(decimals);
    const std::int64_t step = power_of_ten(3 - decimals);
    if (magnitude == std::floor(magnitude) && magnitude < 9e15) {
        // Whole seconds, as every log line holds them: exactly.
        return divide_half_up(static_cast<std::int64_t>(magnitude) * unit, 3600) * step;
    }
    return static_cast<std::int64_t>(
               std::floor(magnitude * static_cast<double>(unit) / 3600.0 + 0.5)) *
           step;
}

}  // namespace

HoursText hours_text_of(Thousandths hours) {
    if (keeps_three_decimals(hours)) return three_decimal_text(hours);
    const std::int64_t magnitude = hours < 0 ? -hours : hours;
    return narrowed_text(
        hours < 0, [magnitude](int decimals) { return round_decimals(magnitude, 3, decimals); });
}

Thousandths hours_shown(Thousandths hours) {
    if (keeps_three_decimals(hours)) return hours;
    return hours_text_of(hours).value;
}

HoursText hours_text_of_seconds(double seconds) {
    const Thousandths hours = thousandths_of_seconds(seconds);
    if (keeps_three_decimals(hours)) return three_decimal_text(hours);
    return narrowed_text(seconds < 0,
                         [seconds](int decimals) { return seconds_rounded(seconds, decimals); });
}

Thousandths hours_shown_of_seconds(double seconds) {
    const Thousandths hours = thousandths_of_seconds(seconds);
    if (keeps_three_decimals(hours)) return hours;
    return hours_text_of_seconds(seconds).value;
}

Thousandths thousandths_of_seconds(double seconds) {
    const double magnitude = std::fabs(seconds);
    Thousandths t = 0;
    if (magnitude == std::floor(magnitude) && magnitude < 9e15) {
        t = divide_half_up(static_cast<std::int64_t>(magnitude) * 1000, 3600);
    } else {
        t = static_cast<Thousandths>(std::floor(magnitude * 1000.0 / 3600.0 + 0.5));
    }
    return seconds < 0 ? -t : t;
}

}  // namespace vk
