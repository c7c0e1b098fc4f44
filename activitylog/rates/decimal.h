#pragma once
// Rates per hour and amounts as exact thousandths, so that a bill of any size adds up to
// the last thousandth.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/files/exact_numbers.h"
#include "framework/files/rate_table.h"

namespace vk::activitylog {

// Rates the nine-character rate field can hold: 0.000 to 99999.999.
inline constexpr Thousandths kLargestRate = 99'999'999;

// The rate field's own form of a rate text: five integer positions with the leading
// zeros among the first four shown as blanks, a point and three decimals ("   12.500",
// "    0.000"). nullopt when the value is negative or 100000 or more, which the field
// cannot hold.
std::optional<std::string> rate_field_text(std::string_view text);

// Hours times a rate per hour, rounded half up to thousandths; a negative product
// rounds its magnitude and keeps its sign. wide_amount_of is the same for any product,
// amount_of takes it only for products past 64 bits.
Thousandths wide_amount_of(Thousandths hours, Thousandths rate_per_hour);
inline Thousandths amount_of(Thousandths hours, Thousandths rate_per_hour) {
    // thousandths x thousandths = millionths; back to thousandths, half up in magnitude.
    // Every amount a report prints fits a 64-bit product, which divides far faster; one is
    // worked out for nearly every line of a billing run, so this part is inline.
    if (std::int64_t product = 0; !__builtin_mul_overflow(hours, rate_per_hour, &product) &&
                                  product > INT64_MIN + 1000 && product < INT64_MAX - 1000) {
        const std::int64_t magnitude = product < 0 ? -product : product;
        const std::int64_t rounded = (magnitude + 500) / 1000;
        return product < 0 ? -rounded : rounded;
    }
    return wide_amount_of(hours, rate_per_hour);
}
// Whether hours times rate is exactly zero, before any rounding.
bool product_is_zero(Thousandths hours, Thousandths rate_per_hour);

}  // namespace vk::activitylog
