#pragma once
// Calendar moments: civil dates in the proleptic Gregorian calendar, their conversion to
// and from seconds and milliseconds since 1970-01-01, and the date and time texts DOS
// gives a program.
#include <cstdint>
#include <string>

namespace vk {

// A calendar moment with milliseconds.
struct DateTime {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millis = 0;
};

bool is_leap(int year);
// Days in month 1 to 12 of a year.
int days_in_month(int year, int month);

// Days since 1970-01-01 of a civil date.
std::int64_t days_from_civil(int year, int month, int day);
DateTime civil_from_seconds(std::int64_t seconds, int millis);
std::int64_t seconds_of(const DateTime& t);
// Milliseconds since 1970-01-01, and back; negative counts are moments before it.
std::int64_t millis_of(const DateTime& t);
DateTime from_millis(std::int64_t millis);

// "MM-DD-YYYY" and "HH:MM:SS", as DOS gives the date and time to a program.
std::string dos_date(const DateTime& t);
std::string dos_time(const DateTime& t);
// Seconds since midnight, with fractions.
double seconds_since_midnight(const DateTime& t);

}  // namespace vk
