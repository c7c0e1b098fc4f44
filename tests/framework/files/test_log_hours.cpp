/*
 * Checks how the time between an activity line and its end line becomes hours: as a text of eight
 * characters and as a whole number of thousandths. Two log lines go through pair_hours or
 * pair_hours_value, which must agree, and the formatting is also tested alone with thousandths and
 * with seconds. Expected values are worked out by hand or by exact_hours_text, which uses integers
 * alone and so does not share the rounding errors of floating point. The last tests cover reading
 * such texts back and the number forms of BASIC.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/files/exact_numbers.h"
#include "framework/files/log_line.h"
#include "framework/files/number_text.h"
#include "framework/files/pair_hours.h"
#include "framework/text.h"

namespace vk::test {

namespace {

// A normalised line from its parts: codes, "MM-DD-YYYY", "HH:MM:SS".
std::string line(const std::string& codes, const std::string& date, const std::string& time) {
    // The result is used without a check, so the parts must make a valid line: 2 + 10 + 8 = 20
    // characters is the shortest that passes.
    return *normalise_line(codes + date + time);
}

// The expected text has eight characters, a "-" included, and the value is the number that text
// shows, in thousandths of an hour.
struct PairCase {
    const char* name;
    std::string start_date, start_time, end_date, end_time;
    std::string text;
    Thousandths value;
};

TEST(Hours, OfPairs) {
    // Half up is decided on the exact time: 45 seconds are 0.0125 hours and give 0.013, 9 seconds
    // are 0.0025 and give 0.003. Over new year the length of the old year counts: 23:30 on
    // 12-31-1996 is 8783.5 hours into a year of 8784, so 0.5 hours remain, and 0.5 of the next
    // year make 1.000. Two common years less an hour, 8760 + 8759 = 17519, need a fifth digit and
    // give up a decimal for it.
    const std::vector<PairCase> cases = {
        {"one and a half hours", "03-14-1992", "09:00:00", "03-14-1992", "10:30:00", "0001.500",
         1500},
        {"a quarter of an hour", "03-14-1992", "11:00:00", "03-14-1992", "11:15:00", "0000.250",
         250},
        {"over new year 1993/1994", "12-31-1993", "23:30:00", "01-01-1994", "00:30:00", "0001.000",
         1000},
        {"over new year 1996/1997 counts 8784 hours", "12-31-1996", "23:30:00", "01-01-1997",
         "00:30:00", "0001.000", 1000},
        {"over new year 1999/2000", "12-31-1999", "23:00:00", "01-01-2000", "01:00:00", "0002.000",
         2000},
        {"end line before the activity line", "03-01-1992", "10:00:00", "02-28-1992", "10:00:00",
         "-048.000", -48000},
        {"1900 has a 28-day February", "03-01-1900", "00:00:00", "02-28-1900", "00:00:00",
         "-024.000", -24000},
        {"2000 has a 29-day February", "03-01-2000", "00:00:00", "02-28-2000", "00:00:00",
         "-048.000", -48000},
        {"one minute", "03-14-1992", "09:00:00", "03-14-1992", "09:01:00", "0000.017", 17},
        {"twenty seconds", "03-14-1992", "09:00:00", "03-14-1992", "09:00:20", "0000.006", 6},
        {"one second rounds down", "03-14-1992", "09:00:00", "03-14-1992", "09:00:01", "0000.000",
         0},
        {"two seconds round up", "03-14-1992", "09:00:00", "03-14-1992", "09:00:02", "0000.001", 1},
        {"no time at all", "03-14-1992", "09:00:00", "03-14-1992", "09:00:00", "0000.000", 0},
        {"across months of a leap year", "02-28-1992", "12:00:00", "03-01-1992", "12:00:00",
         "0048.000", 48000},
        {"across months of a common year", "02-28-1993", "12:00:00", "03-01-1993", "12:00:00",
         "0024.000", 24000},
        {"45 seconds round half up exactly", "03-14-1992", "09:00:00", "03-14-1992", "09:00:45",
         "0000.013", 13},
        {"9 seconds round half up exactly", "03-14-1992", "09:00:00", "03-14-1992", "09:00:09",
         "0000.003", 3},
        {"a span of two years keeps its fifth digit", "01-01-1993", "00:00:00", "12-31-1994",
         "23:00:00", "17519.00", 17519000},
        {"a negative span of a thousand hours keeps its thousands", "12-31-1993", "23:00:00",
         "01-01-1993", "00:00:00", "-8759.00", -8759000},
        {"a negative span under a thousand hours", "02-11-1993", "09:00:00", "01-01-1993",
         "00:00:00", "-993.000", -993000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PairHours h =
            pair_hours(line("C3", c.start_date, c.start_time), line("**", c.end_date, c.end_time));
        EXPECT_EQ(h.text, c.text);
        EXPECT_EQ(h.value, c.value);
        // The value has a function of its own that can take a shorter way, so it is checked
        // against the same cases.
        EXPECT_EQ(pair_hours_value(line("C3", c.start_date, c.start_time),
                                   line("**", c.end_date, c.end_time)),
                  c.value);
    }
}

TEST(Hours, IntoTheLinesYear) {
    struct Case {
        const char* name;
        std::string date, time;
        double seconds;
    };
    // The last half hour of a common year starts 364 x 24 + 23.5 = 8759.5 hours in, and a leap day
    // makes that 8783.5. The last case is 3600 + 1800 + 36 = 5436 seconds.
    const std::vector<Case> cases = {
        {"new year's midnight", "01-01-1993", "00:00:00", 0},
        {"last half hour of 1993", "12-31-1993", "23:30:00", 8759.5 * 3600},
        {"last half hour of 1996", "12-31-1996", "23:30:00", 8783.5 * 3600},
        {"minutes and seconds", "01-01-1993", "01:30:36", 5436},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(seconds_into_year(line("A0", c.date, c.time)), c.seconds);
    }
}

TEST(Hours, LeapFebruaryRule) {
    struct Case {
        const char* year;
        bool leap;
    };
    // A century year is a leap year when 400 divides it, which separates 2000 from 1900 and 2100.
    for (const Case& c : std::vector<Case>{
             {"1992", true}, {"1993", false}, {"1900", false}, {"2000", true}, {"2100", false}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(has_leap_february(line("A0", std::string("01-01-") + c.year, "00:00:00")),
                  c.leap);
    }
}

// Digits in every place are read straight; a blank before a digit sends a line through
// the general number reading. Both must give the same moment, the odd dates included.
TEST(Hours, PlainDigitsReadAsTheGeneralReadingDoes) {
    // Months 00, 13, 14 and 99 and days 00 and 39 are no dates, but a log line can hold them, and
    // both ways of reading must treat them alike.
    const std::vector<std::string> months = {"00", "01", "02", "03", "09", "12", "13", "14", "99"};
    const std::vector<std::string> days = {"00", "01", "29", "39"};
    const std::vector<std::string> years = {"1900", "1992", "1993", "2000"};
    for (const auto& m : months) {
        for (const auto& d : days) {
            for (const auto& y : years) {
                const std::string date = m + "-" + d + "-" + y;
                SCOPED_TRACE(date);
                const std::string plain = line("A0", date, "07:05:09");
                std::string general = plain;
                // Column 2 is the tens digit of the month. A zero there can become a blank without
                // changing the number, "09" and " 9" both being 9, while a month such as 12 has to
                // keep its digit.
                general[2] = general[2] == '0' ? ' ' : general[2];
                // Column 12 is the tens digit of the hour. Blanking it in every case sends months
                // like 12 or 99 through the general reading too.
                general[12] = ' ';  // hour " 7"
                EXPECT_DOUBLE_EQ(seconds_into_year(plain), seconds_into_year(general));
                EXPECT_EQ(has_leap_february(plain), has_leap_february(general));
                const std::string end = line("**", "03-01-" + y, "00:00:00");
                std::string general_end = end;
                general_end[2] = ' ';
                EXPECT_EQ(pair_hours(plain, end).text, pair_hours(general, general_end).text);
                EXPECT_EQ(pair_hours_value(plain, end), pair_hours_value(general, general_end));
                // None of the years tried is 1994, so this end line puts the two lines of the pair
                // in different years, where the length of a year comes in.
                const std::string next_year = line("**", "01-02-1994", "00:00:00");
                std::string general_next = next_year;
                general_next[2] = ' ';
                EXPECT_EQ(pair_hours(plain, next_year).text,
                          pair_hours(general, general_next).text);
            }
        }
    }
}

// A pair's value alone is read by the quickest way the two lines allow (one day's pair by
// its times alone); it is always the value its hours text shows, whatever the times, the
// date text, the separators or a place that holds no digit.
TEST(Hours, ValueAloneIsTheValueOfTheText) {
    struct Case {
        const char* name;
        std::string activity, end;
    };
    // The first case is the plain one: 11:56:58 to 12:38:32 is 2494 seconds, 0.6928 hours, so 693
    // thousandths. The others each break something a shortcut for one day might take for granted:
    // equal date texts, digits in every place, the same separators, an end after the start, or
    // hours below 24.
    const std::vector<Case> cases = {
        {"one day", "A101-01-202511:56:58", "**01-01-202512:38:32"},
        {"seconds back", "A101-01-202511:56:58", "**01-01-202511:56:09"},
        {"end before start", "A101-01-202523:00:00", "**01-01-202501:00:00"},
        {"hours past 24", "A103-14-199299:59:59", "**03-14-199200:00:00"},
        {"over midnight", "A112-31-199923:30:00", "**01-01-200000:30:00"},
        {"next day", "A102-28-199222:00:00", "**02-29-199202:00:00"},
        {"other separators", "A101/01/202511.56.58", "**01/01/202512.38.32"},
        {"separators differ", "A101-01-202511:56:58", "**01/01-202512:38:32"},
        {"blank in the hour", "A101-01-2025 1:56:58", "**01-01-2025 2:38:32"},
        {"blank in the end's hour", "A101-01-202511:56:58", "**01-01-2025 2:38:32"},
        {"letter in the end's second", "A101-01-202511:56:58", "**01-01-202512:38:3X"},
        {"letter in the start's second", "A101-01-202511:56:5X", "**01-01-202512:38:32"},
        {"letter in the date", "A101-0X-202511:56:58", "**01-0X-202512:38:32"},
        {"month 13", "A113-01-202511:56:58", "**13-01-202512:38:32"},
        {"day 00", "A101-00-202511:56:58", "**01-00-202512:38:32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines are brought to the 34 characters of a log line directly and not through
        // normalise_line, so the odd characters reach the hours code as written.
        const std::string a = fit(c.activity, 34), e = fit(c.end, 34);
        EXPECT_EQ(pair_hours_value(a, e), pair_hours(a, e).value);
        // Formatting the value again must give the very text of the pair, so a total built from
        // values agrees with the hours a reader sees.
        EXPECT_EQ(hours_text_of(pair_hours_value(a, e)).text, pair_hours(a, e).text);
    }
}

TEST(HoursText, EightCharactersThatNeverLoseADigit) {
    struct Case {
        const char* name;
        Thousandths hours;
        const char* text;
        Thousandths shown;
    };
    // The last column is the value left after rounding to the text: 10000.005 hours have room for
    // two decimals, so the text is 10000.01 and the value becomes 10000010. A minus sign takes one
    // of the eight places, which is why negative hours lose a decimal at 1000 already and positive
    // ones at 10000.
    const std::vector<Case> cases = {
        {"whole hours", 2000, "0002.000", 2000},
        {"thousandths kept", 2250, "0002.250", 2250},
        {"nothing", 0, "0000.000", 0},
        {"largest four-digit span", 9999999, "9999.999", 9999999},
        {"five integer digits take two decimals", 17520000, "17520.00", 17520000},
        {"the decimals given way round half up", 10000005, "10000.01", 10000010},
        {"six integer digits keep one decimal", 123456789, "123456.8", 123456800},
        {"negative below a thousand", -48000, "-048.000", -48000},
        {"negative of a thousand hours", -1000000, "-1000.00", -1000000},
        {"negative rounds its magnitude half up", -8759005, "-8759.01", -8759010},
        {"negative of ten thousand hours", -10000000, "-10000.0", -10000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HoursText h = hours_text_of(c.hours);
        EXPECT_EQ(h.text, c.text);
        EXPECT_EQ(h.text.size(), 8u);
        EXPECT_EQ(h.value, c.shown);
        EXPECT_EQ(hours_shown(c.hours), c.shown);
    }
    // Values on both sides of the two limits. 9999999 keeps its three decimals, 10000004 falls to
    // 10000.00 and 10000005 rises to 10000.01; the negative values do the same around -1000.
    for (const Thousandths edge :
         {9999999, 10000000, 10000004, 10000005, -999999, -1000000, -1000004, -1000005}) {
        EXPECT_EQ(hours_shown(edge), hours_text_of(edge).value) << edge;
    }
}

// The hours text of a span of whole seconds by exact integer arithmetic: the hours rounded
// half up once, to the most decimals (three at most) that leave the integer digits room in
// eight characters, four integer digits with leading zeros (three after a "-").
std::string exact_hours_text(std::int64_t seconds) {
    const bool negative = seconds < 0;
    const std::int64_t magnitude = negative ? -seconds : seconds;
    // A "-" is put in front at the end, so seven characters are left for the digits and the point.
    const std::size_t width = negative ? 7 : 8;
    // Tries three decimals first and gives up one at a time, rounding afresh from the seconds each
    // time. For 36000018 seconds, three decimals give 10000.005, nine characters and too long; two
    // give (2 x 36000018 x 100 + 3600) / 7200 = 1000001, which is 10000.01 and fits.
    for (int decimals = 3;; --decimals) {
        std::int64_t unit = 1;
        for (int i = 0; i < decimals; ++i) unit *= 10;
        // magnitude / 3600 hours in units of 10^-decimals, half up: floor(x + 1/2).
        const std::int64_t rounded = (2 * magnitude * unit + 3600) / 7200;
        std::string whole = std::to_string(rounded / unit);
        // Zeros in front bring the integer part to four digits, or three after a "-": 2 hours
        // become 0002 and -48 becomes 048.
        if (whole.size() < width - 4) whole.insert(0, width - 4 - whole.size(), '0');
        // An integer part that fills the width has no room for a point and stands alone.
        std::string text = whole.size() < width ? whole + "." : whole;
        if (decimals > 0) {
            const std::string decimal_part = std::to_string(rounded % unit);
            // The remainder loses its leading zeros as a number: 17 of 1000 has to be written as
            // 017.
            text.append(static_cast<std::size_t>(decimals) - decimal_part.size(), '0');
            text += decimal_part;
        }
        // The test for decimals above 0 ends the loop: with none left the text is returned
        // whatever its length, so decimals cannot become negative.
        if (text.size() > width && decimals > 0) continue;
        if (text.size() < width) text.insert(0, width - text.size(), '0');
        return (negative ? "-" : "") + text;
    }
}

// "MM-DD-YYYYHH:MM:SS" of a moment given as seconds into a common year.
std::string moment_in_common_year(int year, std::int64_t seconds) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const auto two = [](std::int64_t n) {
        return std::string(n < 10 ? "0" : "") + std::to_string(n);
    };
    // Whole days since new year, counted from 0, from which the months are taken off in turn. Day
    // 59 less 31 and 28 leaves 0 in the third month, so 03-01. The seconds must be at least 0 and
    // less than 365 days, or the loop would run past the end of kDays.
    std::int64_t day = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    int month = 0;
    while (day >= kDays[month]) day -= kDays[month++];
    return two(month + 1) + "-" + two(day + 1) + "-" + std::to_string(year) + two(rest / 3600) +
           ":" + two(rest % 3600 / 60) + ":" + two(rest % 60);
}

// Where the text has no room for three decimals, the exact span is rounded once to the
// decimals shown, never first to thousandths and then again.
TEST(HoursText, WideSpansAreRoundedOnceFromTheExactTime) {
    struct Case {
        const char* activity;
        const char* end;
        const char* text;
    };
    // From 01-01-2025 to 03-01-2026 are 424 days, 10176 hours. Another 17 seconds are 0.00472
    // hours, which round to .00; going by way of thousandths, 0.005, would wrongly give .01. With
    // 18 seconds it is exactly 0.005 and rounds up. The negative pairs show the same on the
    // magnitude: 3624 hours less 19 seconds is 3623.9947, so -3623.99.
    for (const Case& c : std::vector<Case>{
             {"A001-01-202500:00:00", "**03-01-202600:00:17", "10176.00"},
             {"A001-01-202500:00:00", "**03-01-202600:00:18", "10176.01"},
             {"A006-01-202500:00:00", "**01-01-202500:00:19", "-3623.99"},
             {"A006-01-202500:00:00", "**01-01-202500:00:18", "-3624.00"},
         }) {
        SCOPED_TRACE(std::string(c.activity) + " " + c.end);
        const PairHours h = pair_hours(*normalise_line(c.activity), *normalise_line(c.end));
        EXPECT_EQ(h.text, c.text);
        EXPECT_EQ(h.value, decimal_text_value(c.text, 3));
        EXPECT_EQ(pair_hours_value(*normalise_line(c.activity), *normalise_line(c.end)), h.value);
    }
}

// Spans of a second up to an hour and a half on either side of every place where the text
// gives up a decimal, each against exact arithmetic; the ones pairs can reach also through
// log lines (a positive span of 10000 hours spans a new year, a negative one lies within a
// year).
TEST(HoursText, SpansAroundEveryWidthBoundary) {
    constexpr std::int64_t kHour = 3600;
    // Positive hours change their form from 10000 on and negative ones from -1000 on, once for
    // each further digit. The longest span, 36000000000 seconds, is still a whole number that a
    // double holds exactly.
    const std::int64_t boundaries[] = {10000 * kHour,    100000 * kHour,  1000000 * kHour,
                                       10000000 * kHour, -1000 * kHour,   -10000 * kHour,
                                       -100000 * kHour,  -1000000 * kHour};
    for (const std::int64_t boundary : boundaries) {
        for (std::int64_t offset = -5400; offset <= 5400; ++offset) {
            const std::int64_t seconds = boundary + offset;
            const std::string want = exact_hours_text(seconds);
            const HoursText h = hours_text_of_seconds(static_cast<double>(seconds));
            // Assertions stop at the first wrong span; with 10801 offsets at each limit,
            // expectations could print thousands of failures for one mistake.
            ASSERT_EQ(h.text, want) << seconds << " seconds";
            ASSERT_EQ(h.value, decimal_text_value(want, 3)) << seconds << " seconds";
            ASSERT_EQ(hours_shown_of_seconds(static_cast<double>(seconds)), h.value)
                << seconds << " seconds";
        }
    }
    constexpr std::int64_t kCommonYear = 8760 * kHour;
    for (std::int64_t offset = -5400; offset <= 5400; ++offset) {
        // From new year's midnight of 2025 into 2026.
        const std::int64_t span = 10000 * kHour + offset;
        const std::string start = "A0" + moment_in_common_year(2025, 0);
        // Both years are common years, so taking off the 8760 hours of 2025 leaves a moment about
        // 1240 hours into 2026, well inside what moment_in_common_year accepts.
        const std::string end = "**" + moment_in_common_year(2026, span - kCommonYear);
        const PairHours forwards = pair_hours(*normalise_line(start), *normalise_line(end));
        ASSERT_EQ(forwards.text, exact_hours_text(span)) << start << " " << end;
        // An end line a thousand hours before its activity line of the same year.
        const std::int64_t back = 1000 * kHour + offset;
        // Both lines are moved two hours into the year, which leaves the distance between them at
        // back seconds. Their order makes the span negative, so the expected text is that of
        // -back.
        const std::string later = "A0" + moment_in_common_year(2025, back + 7200);
        const std::string earlier = "**" + moment_in_common_year(2025, 7200);
        const PairHours backwards = pair_hours(*normalise_line(later), *normalise_line(earlier));
        ASSERT_EQ(backwards.text, exact_hours_text(-back)) << later << " " << earlier;
        ASSERT_EQ(pair_hours_value(*normalise_line(later), *normalise_line(earlier)),
                  decimal_text_value(backwards.text, 3));
    }
}

TEST(HoursText, ReadBackExactly) {
    struct Case {
        const char* text;
        Thousandths value;
    };
    // The last four texts are not what the formatter writes. Blanks are passed over, and reading
    // stops at the first character that cannot belong to the number: "00a2.250" gives 0 and
    // "12-4.500" gives 12 hours.
    for (const Case& c : std::vector<Case>{{"0002.250", 2250},
                                           {"9999.999", 9999999},
                                           {"0000.000", 0},
                                           {"-048.000", -48000},
                                           {"-000.001", -1},
                                           {"17520.00", 17520000},
                                           {"-8759.01", -8759010},
                                           {"123456.8", 123456800},
                                           {"00a2.250", 0},
                                           {"12-4.500", 12000},
                                           {"0 02.250", 2250},
                                           {" 002.250", 2250}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decimal_text_value(c.text, 3), c.value);
    }
    // The second argument sets the unit: with two decimals 2.250 is 225 hundredths, and the digit
    // beyond them rounds half up, so 2.255 gives 226.
    EXPECT_EQ(decimal_text_value("0002.250", 2), 225);
    EXPECT_EQ(decimal_text_value("0002.255", 2), 226);
}

TEST(HoursText, DecimalTextOfADouble) {
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    // This is the form in which BASIC prints a double: a blank or a "-" in front, at most sixteen
    // significant digits, no zero before the point, and D for the exponent. 10000.017999999996 has
    // seventeen digits, so it rounds to 10000.018 and the zeros that follow are dropped. 1e16
    // would need seventeen digits and takes the exponent.
    const std::vector<Case> cases = {
        {"hours plus offset", 10001.0005, " 10001.0005"},
        {"trailing zeros dropped with the point", 10001.0, " 10001"},
        {"sixteen significant digits", 10000.0005 + 1.0 / 60, " 10000.01716666667"},
        {"rounded at the sixteenth digit", 10000.017999999996, " 10000.018"},
        {"below one has no zero before the point", 0.5, " .5"},
        {"below a tenth", 0.05, " .05"},
        {"negative", -2.25, "-2.25"},
        {"zero", 0.0, " 0"},
        {"a third", 1.0 / 3, " .3333333333333333"},
        {"large values take an exponent", 1e16, " 1D+16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(double_text(c.value), c.text);
    }
}

TEST(HoursText, ValueOfANumberText) {
    struct Case {
        const char* text;
        double value;
    };
    // Reads as much of the text as forms a number, passing over blanks, so "1 2" is 12, "09:" is 9
    // and "1.2.3" stops at the second point with 1.2. Text that starts with no number gives 0, not
    // an error.
    const std::vector<Case> cases = {
        {"0001.500", 1.5}, {"-048.000", -48},   {" 9", 9},      {"09:", 9},
        {"1 2", 12},       {"+3", 3},           {"", 0},        {"AB", 0},
        {". ", 0},         {"0000.017", 0.017}, {"1.2.3", 1.2}, {"7-", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(text_value(c.text), c.value);
    }
}

}  // namespace
}  // namespace vk::test
