#pragma once
// Elapsed hours of a usage pair: an activity line and the end line that follows it.
#include <string>
#include <string_view>

#include "framework/files/exact_numbers.h"

namespace vk {

struct PairHours {
    // Whole thousandths of an hour, the value `text` shows: every sum uses the figure the
    // reports print.
    Thousandths value = 0;
    // "0002.250": four integer digits, a point, three decimals; "-002.250" when the end
    // line lies before the activity line in the same year (see hours_text_of).
    std::string text;
};

// Seconds from 1 January 00:00:00 of the line's own year (columns 9-12) to its moment.
double seconds_into_year(std::string_view line);
// True when the four-digit year in columns 9-12 has a 29-day February.
bool has_leap_february(std::string_view line);

// The hours of the pair of normalised lines A (activity) and E (end), rounded half up to
// thousandths. When the two-digit years differ, E is taken to lie in the year after A's.
PairHours pair_hours(std::string_view activity_line, std::string_view end_line);
// The same value without its text.
Thousandths pair_hours_value(std::string_view activity_line, std::string_view end_line);

}  // namespace vk
