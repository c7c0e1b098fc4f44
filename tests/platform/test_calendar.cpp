/*
 * Checks calendar arithmetic: leap years, month lengths, the conversion between a DateTime and
 * milliseconds counted from the start of 1970, and the DOS texts. The round trip compares every
 * field, with the DOS texts as labels for its failures.
 */
#include <gtest/gtest.h>

#include "platform/calendar.h"

namespace vk::test {
namespace {

TEST(Calendar, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(is_leap(1992));
    EXPECT_TRUE(is_leap(2000));
    EXPECT_FALSE(is_leap(1900));
    EXPECT_FALSE(is_leap(1993));
    EXPECT_EQ(days_in_month(1992, 2), 29);
    EXPECT_EQ(days_in_month(1900, 2), 28);
    EXPECT_EQ(days_in_month(1993, 4), 30);
    EXPECT_EQ(days_in_month(1993, 12), 31);
}

TEST(Calendar, MillisecondsRoundTripOnBothSidesOf1970) {
    const DateTime moments[] = {
        {1992, 3, 14, 9, 5, 0, 0}, {1970, 1, 1, 0, 0, 0, 0},     {1969, 12, 31, 23, 59, 59, 999},
        {1980, 1, 1, 0, 0, 0, 1},  {2000, 2, 29, 12, 0, 0, 500}, {1960, 2, 29, 0, 0, 0, 250},
    };
    for (const DateTime& t : moments) {
        SCOPED_TRACE(dos_date(t) + " " + dos_time(t));
        const DateTime back = from_millis(millis_of(t));
        EXPECT_EQ(back.year, t.year);
        EXPECT_EQ(back.month, t.month);
        EXPECT_EQ(back.day, t.day);
        EXPECT_EQ(back.hour, t.hour);
        EXPECT_EQ(back.minute, t.minute);
        EXPECT_EQ(back.second, t.second);
        EXPECT_EQ(back.millis, t.millis);
    }
    EXPECT_EQ(millis_of(DateTime{1970, 1, 1, 0, 0, 1, 5}), 1005);
    // The last millisecond of 1969 is -1, so from_millis must round towards the past: a division
    // that truncates towards zero would put -1 on 1 January 1970.
    EXPECT_EQ(millis_of(DateTime{1969, 12, 31, 23, 59, 59, 999}), -1);
}

TEST(Calendar, DosTexts) {
    const DateTime t{1992, 3, 4, 9, 5, 7, 0};
    EXPECT_EQ(dos_date(t), "03-04-1992");
    EXPECT_EQ(dos_time(t), "09:05:07");
    // 1 * 3600 + 2 * 60 + 3 seconds, and 500 ms as the half.
    EXPECT_DOUBLE_EQ(seconds_since_midnight(DateTime{1992, 3, 4, 1, 2, 3, 500}), 3723.5);
}

}  // namespace
}  // namespace vk::test
