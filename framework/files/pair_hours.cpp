#include "framework/files/pair_hours.h"

#include <array>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/files/log_line.h"
#include "framework/files/number_text.h"

namespace vk {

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

bool leap(long y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The date and time of a line as the log holds them: plain digits in every place.
struct Moment {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
};

// Columns 3-20 read as digits, the separators whatever they are; false where a place that
// holds a digit holds something else, which the general reading below deals with. Read
// twice for every pair of a run: always inlined, as are the two below.
[[gnu::always_inline]] inline bool plain_moment(std::string_view line, Moment& m) {
    if (line.size() < 20) return false;
    const char* c = line.data();
#if defined(__SSE2__)
    // Columns 3-18 tested together: a digit is a character whose distance from "0" is 9
    // at most; the separators' places (5, 8, 15, 18 in the line) may hold anything.
    constexpr int kDigitPlaces = 0x6FDB;
    const __m128i digits =
        _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 2)), _mm_set1_epi8('0'));
    const int digit_places = _mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_subs_epu8(digits, _mm_set1_epi8(9)), _mm_setzero_si128()));
    const unsigned s1 = static_cast<unsigned char>(c[18]) - unsigned{'0'};
    const unsigned s2 = static_cast<unsigned char>(c[19]) - unsigned{'0'};
    if ((digit_places & kDigitPlaces) != kDigitPlaces || s1 > 9 || s2 > 9) return false;
    alignas(16) unsigned char d[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(d), digits);
    m.month = d[0] * 10 + d[1];
    m.day = d[3] * 10 + d[4];
    m.year = ((d[6] * 10 + d[7]) * 10 + d[8]) * 10 + d[9];
    m.hour = d[10] * 10 + d[11];
    m.minute = d[13] * 10 + d[14];
    m.second = static_cast<int>(s1 * 10 + s2);
    return true;
#else
    unsigned bad = 0;
    auto digit = [c, &bad](std::size_t at) {
        const unsigned d = static_cast<unsigned char>(c[at]) - unsigned{'0'};
        bad |= d > 9 ? 1U : 0U;
        return static_cast<int>(d);
    };
    m.month = digit(2) * 10 + digit(3);
    m.day = digit(5) * 10 + digit(6);
    m.year = ((digit(8) * 10 + digit(9)) * 10 + digit(10)) * 10 + digit(11);
    m.hour = digit(12) * 10 + digit(13);
    m.minute = digit(15) * 10 + digit(16);
    m.second = digit(18) * 10 + digit(19);
    return bad == 0;
#endif
}

// Days of the months before January 1 + m (m from 0 to 12) in a common year.
constexpr std::array<int, 13> kDaysBefore = {0,   31,  59,  90,  120, 151, 181,
                                             212, 243, 273, 304, 334, 365};

// seconds_into_year of a plain moment, in whole seconds (the same value, exactly).
[[gnu::always_inline]] inline std::int64_t plain_seconds(const Moment& m) {
    const int months_before = m.month < 1 ? 0 : (m.month > 13 ? 12 : m.month - 1);
    std::int64_t days = kDaysBefore[static_cast<std::size_t>(months_before)];
    if (m.month > 2 && leap(m.year)) ++days;
    const std::int64_t hours = 24 * days + 24 * (m.day - 1) + m.hour;
    return 3600 * hours + 60 * m.minute + m.second;
}

}  // namespace

bool has_leap_february(std::string_view line) {
    Moment m;
    if (plain_moment(line, m)) return leap(m.year);
    const double year = field(line, 9, 4);
    if (year == std::floor(year) && std::fabs(year) < 1e9) {
        const auto y = static_cast<long>(year);
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    }
    return (whole(year / 4) && !whole(year / 100)) || whole(year / 400);
}

double seconds_into_year(std::string_view line) {
    Moment plain;
    if (plain_moment(line, plain)) return static_cast<double>(plain_seconds(plain));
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
// The span from A to E in whole seconds, both lines as the log holds them.
[[gnu::always_inline]] inline std::int64_t plain_span(const Moment& a, const Moment& e) {
    if (a.year == e.year && a.month == e.month && a.day == e.day) {
        // Within one day, as nearly every pair lies: the days before it cancel out.
        return 3600 * std::int64_t{e.hour - a.hour} + 60 * (e.minute - a.minute) +
               (e.second - a.second);
    }
    const std::int64_t start = plain_seconds(a);
    const std::int64_t end = plain_seconds(e);
    const bool same_year = a.year % 100 == e.year % 100;
    const std::int64_t year_seconds = (leap(a.year) ? 8784 : 8760) * std::int64_t{3600};
    return same_year ? end - start : (year_seconds - start) + end;
}

// The span from A to E in seconds, as it is: its hours are rounded once, for the text.
double span_of(std::string_view activity_line, std::string_view end_line) {
    Moment a, e;
    if (plain_moment(activity_line, a) && plain_moment(end_line, e)) {
        return static_cast<double>(plain_span(a, e));
    }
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
    return span;
}
}  // namespace

PairHours pair_hours(std::string_view activity_line, std::string_view end_line) {
    const HoursText h = hours_text_of_seconds(span_of(activity_line, end_line));
    return PairHours{h.value, h.text};
}

namespace {
#if defined(__SSE2__)
// Nearly every pair lies within one day: both lines plain, with the same date text
// (columns 3-12). Then the span is the difference of the times alone, whatever the date,
// and only the activity line's date digits need testing; false for any other pair.
[[gnu::always_inline]] inline bool same_day_span(std::string_view activity_line,
                                                 std::string_view end_line, std::int64_t& span) {
    if (activity_line.size() < 20 || end_line.size() < 20) return false;
    const char* a = activity_line.data();
    const char* e = end_line.data();
    const __m128i a_chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2));
    const __m128i e_chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 2));
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i a_digits = _mm_sub_epi8(a_chars, zero);
    const __m128i e_digits = _mm_sub_epi8(e_chars, zero);
    auto digit_places = [nine](__m128i digits) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(digits, nine), _mm_setzero_si128()));
    };
    constexpr int kDatePlaces = 0x03FF;   // columns 3-12, compared as text
    constexpr int kDigitPlaces = 0x6FDB;  // where plain_moment wants digits
    constexpr int kTimeDigitPlaces = 0x6C00;
    const int same = _mm_movemask_epi8(_mm_cmpeq_epi8(a_chars, e_chars));
    if ((same & kDatePlaces) != kDatePlaces ||
        (digit_places(a_digits) & kDigitPlaces) != kDigitPlaces ||
        (digit_places(e_digits) & kTimeDigitPlaces) != kTimeDigitPlaces) {
        return false;
    }
    const unsigned as1 = static_cast<unsigned char>(a[18]) - unsigned{'0'};
    const unsigned as2 = static_cast<unsigned char>(a[19]) - unsigned{'0'};
    const unsigned es1 = static_cast<unsigned char>(e[18]) - unsigned{'0'};
    const unsigned es2 = static_cast<unsigned char>(e[19]) - unsigned{'0'};
    if (as1 > 9 || as2 > 9 || es1 > 9 || es2 > 9) return false;
    // Differences of digits, whose "0"s cancel out.
    const auto apart = [a, e](std::size_t at) {
        return int{static_cast<unsigned char>(e[at])} - int{static_cast<unsigned char>(a[at])};
    };
    const int hours = apart(12) * 10 + apart(13);
    const int minutes = apart(15) * 10 + apart(16);
    const int seconds = apart(18) * 10 + apart(19);
    span = 3600 * std::int64_t{hours} + 60 * minutes + seconds;
    return true;
}
#endif

// Whole seconds as thousandths of an hour, rounded half up (by a constant the compiler
// divides by without a division), as hours_shown_of_seconds rounds them.
Thousandths thousandths_of_span(std::int64_t span) {
    const std::int64_t magnitude = span < 0 ? -span : span;
    const Thousandths t = (magnitude * 1000 + 1800) / 3600;
    return span < 0 ? -t : t;
}

// pair_hours_value of a pair that does not lie within one day. Apart, so that the pairs
// within a day are timed without the setting up the others need.
[[gnu::noinline]] Thousandths pair_hours_value_apart(std::string_view activity_line,
                                                     std::string_view end_line) {
    // Nearly every other pair: whole seconds, rounded half up to thousandths of an hour in
    // whole numbers, as hours_shown_of_seconds rounds them.
    Moment a, e;
    if (plain_moment(activity_line, a) && plain_moment(end_line, e)) {
        const Thousandths hours = thousandths_of_span(plain_span(a, e));
        if (keeps_three_decimals(hours)) return hours;
    }
    return hours_shown_of_seconds(span_of(activity_line, end_line));
}
}  // namespace

Thousandths pair_hours_value(std::string_view activity_line, std::string_view end_line) {
#if defined(__SSE2__)
    // Within a day: under a hundred hours, whose text keeps its three decimals.
    std::int64_t day_span = 0;
    if (same_day_span(activity_line, end_line, day_span)) return thousandths_of_span(day_span);
#endif
    return pair_hours_value_apart(activity_line, end_line);
}

}  // namespace vk
