#pragma once
// Elapsed hours of a usage pair: an activity line and the end line that follows it.
#include <string>
#include <string_view>

namespace vk::activitylog {

struct PairHours {
    // The value of `text`: every sum uses the rounded figure the reports print.
    double hours = 0;
    // "0002.250": four integer digits, a point, three decimals; "-002.250" when the end
    // line lies before the activity line in the same year.
    std::string text;
};

// Hours from 1 January 00:00:00 of the line's own year (columns 9-12) to its moment.
double hours_into_year(std::string_view line);
// True when the four-digit year in columns 9-12 has a 29-day February.
bool has_leap_february(std::string_view line);

// The hours text of a non-negative span: half-up rounding to thousandths, four integer
// digits kept (a span of 10000 hours or more loses its fifth digit).
std::string hours_text(double hours);

// The hours of the pair of normalised lines A (activity) and E (end). When the two-digit
// years differ, E is taken to lie in the year after A's.
PairHours pair_hours(std::string_view activity_line, std::string_view end_line);

}  // namespace vk::activitylog
