#include "activitylog/pair_hours.h"

#include <array>
#include <cmath>

#include "activitylog/log_line.h"
#include "activitylog/number_text.h"

namespace vk::activitylog {

namespace {

// January, then February's place (filled per year), then March to December.
constexpr std::array<int, 12> kMonthDays = {31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kHoursOfCommonYear = 8760;
constexpr double kHoursOfLeapYear = 8784;
// Added before the decimal text is cut: the 1 in front keeps the leading zeros, the
// half thousandth makes the cut a half-up rounding.
constexpr double kHoursTextOffset = 10000.0005;
constexpr std::size_t kHoursTextWidth = 8;

double field(std::string_view line, std::size_t col, std::size_t width) {
    if (col - 1 >= line.size()) return 0;
    return text_value(line.substr(col - 1, width));
}

bool whole(double v) {
    return v == std::floor(v);
}

}  // namespace

bool has_leap_february(std::string_view line) {
    const double year = field(line, 9, 4);
    return (whole(year / 4) && !whole(year / 100)) || whole(year / 400);
}

double hours_into_year(std::string_view line) {
    const double month = field(line, 3, 2);
    const double day = field(line, 6, 2);
    double days_before = 0;
    for (int m = 1; m < month && m <= 12; ++m) {
        days_before += m == 2 ? (has_leap_february(line) ? 29 : 28) : kMonthDays[m - 1];
    }
    return 24 * days_before + 24 * (day - 1) + field(line, 13, 2) + field(line, 16, 2) / 60 +
           field(line, 19, 2) / 3600;
}

std::string hours_text(double hours) {
    // Characters 3 to 10 of the decimal text: the sign's blank and the leading 1 go.
    const std::string full = double_text(hours + kHoursTextOffset);
    std::string text = full.size() > 2 ? full.substr(2, kHoursTextWidth) : std::string{};
    // The decimal text drops trailing zeros (10001 is " 10001"); they are put back so that
    // the text always has its eight characters.
    if (text.size() < kHoursTextWidth && text.find('.') == std::string::npos) text += '.';
    text.resize(kHoursTextWidth, '0');
    return text;
}

PairHours pair_hours(std::string_view activity_line, std::string_view end_line) {
    const double start = hours_into_year(activity_line);
    const double end = hours_into_year(end_line);
    // The two-digit years decide, as the date keys do.
    const bool same_year = date_key(activity_line).substr(0, 2) == date_key(end_line).substr(0, 2);

    double h = 0;
    if (same_year) {
        h = std::fabs(end - start);
    } else {
        const double year_hours =
            has_leap_february(activity_line) ? kHoursOfLeapYear : kHoursOfCommonYear;
        h = (year_hours - start) + end;
    }
    PairHours out;
    out.text = hours_text(h);
    out.hours = text_value(out.text);
    if (same_year && start > end) {
        out.hours = -out.hours;
        out.text = "-" + out.text.substr(1);
    }
    return out;
}

}  // namespace vk::activitylog
