/*
 * Puts a rate text into the rate field's nine characters and works out, in 128 bits, the amounts
 * that the inline amount_of passes on. An amount beyond 64 bits stops at the nearest limit.
 */
#include "activitylog/rates/decimal.h"

#include <cstdint>

#include "platform/ascii.h"

namespace vk::activitylog {

namespace {

// Products of hours and rates reach 10^18 and more before they are divided back to
// thousandths, so they are formed in 128 bits.
__extension__ typedef __int128 Wide;

Thousandths clamp_to_thousandths(Wide v) {
    constexpr Wide kMax = INT64_MAX;
    constexpr Wide kMin = INT64_MIN;
    if (v > kMax) return INT64_MAX;
    if (v < kMin) return INT64_MIN;
    return static_cast<Thousandths>(v);
}

}  // namespace

std::optional<std::string> rate_field_text(std::string_view text) {
    const Thousandths v = rate_value(text);
    if (v < 0 || v > kLargestRate) return std::nullopt;
    std::string digits = std::to_string(v / 1000);
    // The range check leaves at most five digits, so the number of zeros to insert cannot go below
    // zero: 12500 gives "12", then "00012".
    digits.insert(0, 5 - digits.size(), '0');
    for (std::size_t k = 0; k < 4 && digits[k] == '0'; ++k) digits[k] = ' ';
    std::string decimals = std::to_string(v % 1000);
    decimals.insert(0, 3 - decimals.size(), '0');
    return digits + "." + decimals;
}

Thousandths wide_amount_of(Thousandths hours, Thousandths rate_per_hour) {
    const Wide product = static_cast<Wide>(hours) * rate_per_hour;
    const Wide magnitude = product < 0 ? -product : product;
    const Wide rounded = (magnitude + 500) / 1000;
    return clamp_to_thousandths(product < 0 ? -rounded : rounded);
}

// Tests the factors, not the rounded amount: 0.001 hours at 0.001 is a millionth, which rounds to
// zero but still counts as priced.
bool product_is_zero(Thousandths hours, Thousandths rate_per_hour) {
    return hours == 0 || rate_per_hour == 0;
}

}  // namespace vk::activitylog
