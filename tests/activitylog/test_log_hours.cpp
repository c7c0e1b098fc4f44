/*
 * Checks the arithmetic that turns an activity line and its end line into hours, and the number
 * texts around it. Pairs go from two normalised lines to a text of eight characters and a value;
 * the other tests take the steps singly: hours into the year, the leap year rule, rounding to
 * thousandths, and writing and reading numbers as text. Each test is a table of cases that shares
 * no state with the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/log_line.h"
#include "activitylog/number_text.h"
#include "activitylog/pair_hours.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// A normalised line from its parts: codes, "MM-DD-YYYY", "HH:MM:SS".
std::string line(const std::string& codes, const std::string& date, const std::string& time) {
    return *normalise_line(codes + date + time);
}

// The value carries the same rounding as the text: one minute is expected as 0.017 in both, not as
// 1/60.
struct PairCase {
    const char* name;
    std::string start_date, start_time, end_date, end_time;
    std::string text;
    double hours;
};

// Two seconds are about 0.00056 hours and round up to 0.001; one second is about 0.00028 and
// rounds to zero. The span over 1993 and 1994 is 8760 + 8759 = 17519 hours, but the text holds
// four digits before the point, so the leading 1 is lost and the value follows the text.
TEST(Hours, OfPairs) {
    const std::vector<PairCase> cases = {
        {"one and a half hours", "03-14-1992", "09:00:00", "03-14-1992", "10:30:00", "0001.500",
         1.5},
        {"a quarter of an hour", "03-14-1992", "11:00:00", "03-14-1992", "11:15:00", "0000.250",
         0.25},
        {"over new year 1993/1994", "12-31-1993", "23:30:00", "01-01-1994", "00:30:00", "0001.000",
         1.0},
        {"over new year 1996/1997 counts 8784 hours", "12-31-1996", "23:30:00", "01-01-1997",
         "00:30:00", "0001.000", 1.0},
        {"over new year 1999/2000", "12-31-1999", "23:00:00", "01-01-2000", "01:00:00", "0002.000",
         2.0},
        {"end line before the activity line", "03-01-1992", "10:00:00", "02-28-1992", "10:00:00",
         "-048.000", -48.0},
        {"1900 has a 28-day February", "03-01-1900", "00:00:00", "02-28-1900", "00:00:00",
         "-024.000", -24.0},
        {"2000 has a 29-day February", "03-01-2000", "00:00:00", "02-28-2000", "00:00:00",
         "-048.000", -48.0},
        {"one minute", "03-14-1992", "09:00:00", "03-14-1992", "09:01:00", "0000.017", 0.017},
        {"twenty seconds", "03-14-1992", "09:00:00", "03-14-1992", "09:00:20", "0000.006", 0.006},
        {"one second rounds down", "03-14-1992", "09:00:00", "03-14-1992", "09:00:01", "0000.000",
         0.0},
        {"two seconds round up", "03-14-1992", "09:00:00", "03-14-1992", "09:00:02", "0000.001",
         0.001},
        {"no time at all", "03-14-1992", "09:00:00", "03-14-1992", "09:00:00", "0000.000", 0.0},
        {"across months of a leap year", "02-28-1992", "12:00:00", "03-01-1992", "12:00:00",
         "0048.000", 48.0},
        {"across months of a common year", "02-28-1993", "12:00:00", "03-01-1993", "12:00:00",
         "0024.000", 24.0},
        {"a whole year's span loses its fifth digit", "01-01-1993", "00:00:00", "12-31-1994",
         "23:00:00", "7519.000", 7519.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The activity line goes first, which sets the sign: an earlier end line gives negative
        // hours.
        const PairHours h =
            pair_hours(line("C3", c.start_date, c.start_time), line("**", c.end_date, c.end_time));
        EXPECT_EQ(h.text, c.text);
        EXPECT_DOUBLE_EQ(h.hours, c.hours);
    }
}

// The days before the date count 24 hours each, plus the time of day: 12-31-1993 has 364 days
// before it, so 23:30 gives 8736 + 23.5 = 8759.5, and the leap day of 1996 adds 24. In the last
// case 30 minutes are 0.5 and 36 seconds 0.01.
TEST(Hours, IntoTheLinesYear) {
    struct Case {
        const char* name;
        std::string date, time;
        double hours;
    };
    const std::vector<Case> cases = {
        {"new year's midnight", "01-01-1993", "00:00:00", 0},
        {"last half hour of 1993", "12-31-1993", "23:30:00", 8759.5},
        {"last half hour of 1996", "12-31-1996", "23:30:00", 8783.5},
        {"minutes and seconds", "01-01-1993", "01:30:36", 1.51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(hours_into_year(line("A0", c.date, c.time)), c.hours);
    }
}

TEST(Hours, LeapFebruaryRule) {
    struct Case {
        const char* year;
        bool leap;
    };
    // A century year is a leap year only when 400 divides it, hence 2000 against 1900 and 2100.
    for (const Case& c : std::vector<Case>{
             {"1992", true}, {"1993", false}, {"1900", false}, {"2000", true}, {"2100", false}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(has_leap_february(line("A0", std::string("01-01-") + c.year, "00:00:00")),
                  c.leap);
    }
}

// The results are those of adding half a thousandth and cutting after three decimals: 1/60 +
// 0.0005 is 0.01716..., cut to 0.017. The case 0.9995 comes to exactly 1, whose decimal text has
// no point, yet the zeros must still appear.
TEST(HoursText, CutFromTheDecimalText) {
    struct Case {
        const char* name;
        double hours;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"whole hours", 2.0, "0002.000"},
        {"thousandths kept", 2.25, "0002.250"},
        {"half a thousandth rounds up", 1.0 / 60, "0000.017"},
        {"just below half rounds down", 0.0004, "0000.000"},
        {"decimal text without decimals", 0.9995, "0001.000"},
        {"largest four-digit span", 9999.999, "9999.999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hours_text(c.hours), c.text);
    }
}

// Zero and above get a blank in the place of the sign. At most 16 significant digits are kept:
// 10000.017999999996 has 17, so the last one rounds it up to 10000.018.
TEST(HoursText, DecimalTextOfADouble) {
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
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

// Blanks are skipped and reading stops at the first character that cannot continue the number, so
// "1 2" is 12 and "1.2.3" is 1.2. A text without digits gives 0.
TEST(HoursText, ValueOfANumberText) {
    struct Case {
        const char* text;
        double value;
    };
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
