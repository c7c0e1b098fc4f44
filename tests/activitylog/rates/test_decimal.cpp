/*
 * Checks the decimal arithmetic behind the billing reports: reading a rate from text, showing it
 * in the rate field, and multiplying it by hours. Rates, hours and amounts are whole numbers of
 * thousandths, so 12.345 is 12345. Reading a rate cuts extra decimals off, while a product is
 * rounded.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "activitylog/rates/decimal.h"

namespace vk::test {
namespace {

using activitylog::amount_of;
using activitylog::product_is_zero;
using activitylog::rate_field_text;

// Blanks are skipped, so "1 2" reads as 12. A letter or a second point ends the number: "12A5"
// gives 12000 and "1.2.3" gives 1200.
TEST(RateValue, TheThousandthsTheTextShows) {
    struct Case {
        const char* text;
        std::int64_t thousandths;
    };
    const Case cases[] = {
        {"   12.500", 12500},
        {"7", 7000},
        {"12.5", 12500},
        {"1.2345", 1234},
        {"1.2349", 1234},
        {"  .5", 500},
        {"", 0},
        {"ABC", 0},
        {"    0.000", 0},
        {"1 2", 12000},
        {"1.2.3", 1200},
        {"99999.999", 99999999},
        {"-5", -5000},
        {"12A5", 12000},
        {"654321.987", 654321987},
        {"0.001", 1},
        {" . ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rate_value(c.text), c.thousandths) << '"' << c.text << '"';
}

// Forty and sixty nines give the same positive value, so digits past the limit change nothing.
TEST(RateValue, AHugeDigitTextStopsGrowingInsteadOfOverflowing) {
    const std::int64_t v = rate_value(std::string(40, '9'));
    EXPECT_GT(v, 0);
    EXPECT_EQ(v, rate_value(std::string(60, '9')));
}

// An accepted rate is shown right-aligned in nine characters, so 99999.999 fills the field.
TEST(RateFieldText, FiveIntegerPositionsAPointAndThreeDecimals) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"12.5", "   12.500"},      {"7", "    7.000"},         {"", "    0.000"},
        {"ABC", "    0.000"},       {"99999.999", "99999.999"}, {"1.2349", "    1.234"},
        {".5", "    0.500"},        {"10000", "10000.000"},     {"00012.5", "   12.500"},
        {"1000.0009", " 1000.000"}, {"  3 . 2", "    3.200"},
    };
    for (const Case& c : cases) {
        const auto t = rate_field_text(c.typed);
        ASSERT_TRUE(t) << c.typed;
        EXPECT_EQ(*t, c.shown) << '"' << c.typed << '"';
    }
}

// 100000 needs six integer positions where the field has five; -5 is a number to rate_value but is
// refused here.
TEST(RateFieldText, ARateTheFieldCannotHoldIsRefused) {
    EXPECT_FALSE(rate_field_text("100000"));
    EXPECT_FALSE(rate_field_text("999999999"));
    EXPECT_FALSE(rate_field_text("-5"));
}

// The product is in millionths and is brought back to thousandths: 17 * 12345 = 209865 gives 210.
// Halves go away from zero, so -1 * 500 gives -1.
TEST(Amount, HoursTimesRateRoundedHalfUpToThousandths) {
    struct Case {
        std::int64_t hours, rate, amount;
        const char* what;
    };
    const Case cases[] = {
        {17, 12345, 210, "one minute at 12.345: 0.209865"},
        {2500, 10000, 25000, "2.500 hours at 10.000"},
        {2500, 5000, 12500, "2.500 hours at 5.000"},
        {1, 500, 1, "0.0005 rounds up"},
        {1, 499, 0, "0.000499 rounds down"},
        {-17, 12345, -210, "negative hours round their magnitude"},
        {-1, 500, -1, "-0.0005 keeps its sign"},
        {9999999, 99999999, 999999890000, "9999.999 hours at 99999.999: 999999890.000001"},
        {65432198700, 10000, 654321987000, "654,321.987 is held to the thousandth"},
        {0, 12345, 0, "no hours"},
    };
    for (const Case& c : cases) EXPECT_EQ(amount_of(c.hours, c.rate), c.amount) << c.what;
}

TEST(Amount, AProductIsZeroOnlyWithNoHoursOrNoRate) {
    EXPECT_TRUE(product_is_zero(0, 5000));
    EXPECT_TRUE(product_is_zero(5000, 0));
    EXPECT_FALSE(product_is_zero(1, 1)) << "0.000001 rounds to 0.000 but is not zero";
}

}  // namespace
}  // namespace vk::test
