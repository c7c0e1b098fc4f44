// The one reader of number texts, and the exact decimal reader with its two ways of
// treating the digits past the scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/colors.h"
#include "framework/files/exact_numbers.h"
#include "framework/files/number_text.h"
#include "framework/files/rate_table.h"

namespace vk::test {
namespace {

// Blanks are passed over even between digits, so "1 2.5x" gives 12.5. Reading stops at the first
// character that does not fit: a letter, a second point or a sign after digits. Leading zeros are
// kept, because the result is still text and not a value.
TEST(NumberText, SignAndDigitsAsRead) {
    struct Case {
        const char* text;
        // The value 0 means no sign was read; it is not the character '0'.
        char sign;
        const char* digits;
    };
    for (const Case& c : std::vector<Case>{{"", 0, ""},
                                           {"  ", 0, ""},
                                           {" 9", 0, "9"},
                                           {"1 2.5x", 0, "12.5"},
                                           {"-048.000", '-', "048.000"},
                                           {" + 7", '+', "7"},
                                           {"1.2.3", 0, "1.2"},
                                           {"N ", 0, ""},
                                           {"5-", 0, "5"},
                                           {"09:", 0, "09"}}) {
        SCOPED_TRACE(c.text);
        const NumberText n = read_number_text(c.text);
        EXPECT_EQ(n.sign, c.sign);
        EXPECT_EQ(n.digits, c.digits);
    }
}

// The fraction is cut, not rounded, so 1.9 gives 1. A text with a sign is worth 0 whichever sign
// it is, and so is one without digits. Eleven nines come out as 9999999 instead of overflowing an
// int.
TEST(NumberText, WholeNumbersOfOptions) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : std::vector<Case>{{"5 ", 5},
                                           {" 5", 5},
                                           {"15", 15},
                                           {"N ", 0},
                                           {"  ", 0},
                                           {"", 0},
                                           {"-5", 0},
                                           {"+5", 0},
                                           {"1.9", 1},
                                           {".5", 0},
                                           {"1 2", 12},
                                           {"7x9", 7},
                                           {"99999999999", 9999999}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(whole_number_value(c.text), c.value);
        // Both functions must agree on every text in the table.
        EXPECT_EQ(option_number(c.text), c.value);
    }
}

// The value is a whole number in units of the last kept decimal place: 12.5 at scale 3 is 12500.
// Rounding goes by magnitude, so -1.2345 becomes -1235, while cutting gives -1234. A letter ends
// the number, so 12A5 is worth 12 at scale 3.
TEST(ExactDecimal, DigitsPastTheScaleRoundOrAreCut) {
    struct Case {
        const char* text;
        int scale;
        std::int64_t half_up;
        std::int64_t cut;
    };
    for (const Case& c : std::vector<Case>{{"1.2345", 3, 1235, 1234},
                                           {"1.2344", 3, 1234, 1234},
                                           {"1.2349", 3, 1235, 1234},
                                           {"-1.2345", 3, -1235, -1234},
                                           {"0002.255", 2, 226, 225},
                                           {"0.5", 0, 1, 0},
                                           {"12.5", 3, 12500, 12500},
                                           {"0002.250", 3, 2250, 2250},
                                           {"  .5", 3, 500, 500},
                                           {" . ", 3, 0, 0},
                                           {"ABC", 3, 0, 0},
                                           {"12A5", 3, 12000, 12000}}) {
        SCOPED_TRACE(std::string(c.text) + " at scale " + std::to_string(c.scale));
        // Without a third argument the digits past the scale are rounded half up, as with
        // kRoundHalfUp below.
        EXPECT_EQ(decimal_text_value(c.text, c.scale), c.half_up);
        EXPECT_EQ(decimal_text_value(c.text, c.scale, ExtraDigits::kRoundHalfUp), c.half_up);
        EXPECT_EQ(decimal_text_value(c.text, c.scale, ExtraDigits::kCut), c.cut);
    }
}

// A whole part longer than any figure once overflowed the 64 bits; it now stops growing,
// so a longer text is never worth less than a shorter one.
TEST(ExactDecimal, ALongWholePartStopsGrowingAtEveryScale) {
    for (int scale = 0; scale <= 9; ++scale) {
        std::int64_t before = 0;
        for (std::size_t digits = 1; digits <= 40; ++digits) {
            SCOPED_TRACE(std::to_string(digits) + " digits at scale " + std::to_string(scale));
            const std::string nines(digits, '9');
            // Twelve nines reach past the largest scale of 9, so rounding carries into the whole
            // part each time: 9.999999999999 at scale 3 gives 10000. That also tries the carry
            // where the whole part has stopped growing.
            const std::int64_t v = decimal_text_value(nines + ".999999999999", scale);
            // Equal values are allowed, since growth stops at some length. A wrapped value would
            // be likely to show up as a drop, and a negative first value fails against the
            // starting 0.
            EXPECT_GE(v, before);
            // The limit must be the same on both sides of zero, so a long negative text mirrors
            // the positive one.
            EXPECT_EQ(decimal_text_value("-" + nines, scale), -decimal_text_value(nines, scale));
            before = v;
        }
    }
    for (std::size_t digits = 1; digits <= 40; ++digits) {
        SCOPED_TRACE(std::to_string(digits) + " digits of a rate");
        // Rates take up to 40 digits as well; a result that had wrapped to zero or below would
        // fail here.
        EXPECT_GT(rate_value(std::string(digits, '9')), 0);
    }
}

}  // namespace
}  // namespace vk::test
