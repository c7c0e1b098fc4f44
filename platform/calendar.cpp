/*
 * Converts between calendar dates and counts of seconds or milliseconds from 1 January 1970, and
 * formats dates and times as DOS shows them. Both directions go through a day number, with no time
 * zone applied. Counts before 1970 are negative and are handled by rounding down, so the time of
 * day stays positive.
 */
#include "platform/calendar.h"

#include <cstdio>

namespace vk {

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked.
int days_in_month(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// Howard Hinnant's civil-date algorithms.
std::int64_t days_from_civil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the very end: January and February
    // belong to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted first: y = -1 gives era -1
    // and yoe 399, not era 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    // Days before the month, from March: mp = 1 (April) gives 155 / 5 = 31.
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1 January 1970, era 4 and doe 135080 add up to
    // 719468, so the result is 0.
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

DateTime civil_from_seconds(std::int64_t seconds, int millis) {
    std::int64_t days = seconds / 86400;
    std::int64_t rem = seconds % 86400;
    // -1 second leaves rem -1 and day 0; borrowing a day makes it 23:59:59 on 31 December 1969.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives whole years.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    DateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>((rem % 3600) / 60);
    t.second = static_cast<int>(rem % 60);
    t.millis = millis;
    return t;
}

std::int64_t seconds_of(const DateTime& t) {
    return days_from_civil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

std::int64_t millis_of(const DateTime& t) {
    return seconds_of(t) * 1000 + t.millis;
}

DateTime from_millis(std::int64_t millis) {
    std::int64_t secs = millis / 1000;
    auto ms = static_cast<int>(millis % 1000);
    // The same borrowing for milliseconds: -1 becomes second -1 with 999 ms.
    if (ms < 0) {
        ms += 1000;
        --secs;
    }
    return civil_from_seconds(secs, ms);
}

std::string dos_date(const DateTime& t) {
    char buf[16];
    // The remainders keep each number within its width, so the text fits the buffer; year 12024
    // would show as 2024.
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return buf;
}

std::string dos_time(const DateTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return buf;
}

double seconds_since_midnight(const DateTime& t) {
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millis / 1000.0;
}

}  // namespace vk
