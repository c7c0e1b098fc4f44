#pragma once
// Rates per hour and amounts as exact thousandths, so that a bill of any size adds up to
// the last thousandth.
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
// rounds its magnitude and keeps its sign.
Thousandths amount_of(Thousandths hours, Thousandths rate_per_hour);
// Whether hours times rate is exactly zero, before any rounding.
bool product_is_zero(Thousandths hours, Thousandths rate_per_hour);

}  // namespace vk::activitylog
