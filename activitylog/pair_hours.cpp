#include "activitylog/pair_hours.h"

#include <array>
#include <cmath>

#include "activitylog/log_line.h"
#include "activitylog/number_text.h"

namespace vk::activitylog {

namespace {

// January, then February's place (filled per year), then March to December.
constexpr std::array<int, 12> kMonthDays = {31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kSecondsOfCommonYear = 8760.0 * 3600;
constexpr double kSecondsOfLeapYear = 8784.0 * 3600;

double field(std::string_view line, std::size_t col, std::size_t width) {
    if (col - 1 >= line.size()) return 0;
    const std::string_view text = line.substr(col - 1, width);
    // Plain digits, as the log holds them, need no number text reading.
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return text_value(text);
        value = value * 10 + (c - '0');
    }
    return text.empty() ? 0 : value;
}

bool whole(double v) {
    return v == std::floor(v);
}

}  // namespace

bool has_leap_february(std::string_view line) {
    const double year = field(line, 9, 4);
    if (year == std::floor(year) && std::fabs(year) < 1e9) {
        const auto y = static_cast<long>(year);
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    }
    return (whole(year / 4) && !whole(year / 100)) || whole(year / 400);
}

double seconds_into_year(std::string_view line) {
    const double month = field(line, 3, 2);
    const double day = field(line, 6, 2);
    double days_before = 0;
    for (int m = 1; m < month && m <= 12; ++m) days_before += kMonthDays[m - 1];
    if (month > 2) days_before += has_leap_february(line) ? 29 : 28;
    // Whole seconds stay whole, so the rounding to thousandths of an hour is exact.
    const double hours = 24 * days_before + 24 * (day - 1) + field(line, 13, 2);
    return 3600 * hours + 60 * field(line, 16, 2) + field(line, 19, 2);
}

namespace {
// The span from A to E, rounded half up to thousandths of an hour.
Thousandths span_of(std::string_view activity_line, std::string_view end_line) {
    const double start = seconds_into_year(activity_line);
    const double end = seconds_into_year(end_line);
    // The two-digit years decide, as the date keys do.
    const bool same_year = activity_line.size() > 11 && end_line.size() > 11 &&
                           activity_line[10] == end_line[10] && activity_line[11] == end_line[11];

    double span = 0;
    if (same_year) {
        span = end - start;
    } else {
        const double year =
            has_leap_february(activity_line) ? kSecondsOfLeapYear : kSecondsOfCommonYear;
        span = (year - start) + end;
    }
    return thousandths_of_seconds(span);
}
}  // namespace

PairHours pair_hours(std::string_view activity_line, std::string_view end_line) {
    const HoursText h = hours_text_of(span_of(activity_line, end_line));
    return PairHours{h.value, h.text};
}

Thousandths pair_hours_value(std::string_view activity_line, std::string_view end_line) {
    return hours_shown(span_of(activity_line, end_line));
}

}  // namespace vk::activitylog
