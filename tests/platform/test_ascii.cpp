#include <gtest/gtest.h>

#include <string>

#include "platform/ascii.h"

namespace vk::test {
namespace {

// Every byte once: only the ASCII digits and letters are digits and letters, whatever the
// host's locale calls the PC's bytes from 80h up (84h is the PC's small a umlaut).
TEST(Ascii, EveryByteByItsAsciiCodeAlone) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        SCOPED_TRACE("byte " + std::to_string(b));
        const bool digit = b >= '0' && b <= '9';
        const bool capital = b >= 'A' && b <= 'Z';
        const bool small = b >= 'a' && b <= 'z';
        EXPECT_EQ(is_digit(c), digit);
        EXPECT_EQ(is_capital(c), capital);
        EXPECT_EQ(is_small_letter(c), small);
        EXPECT_EQ(is_letter(c), capital || small);
        EXPECT_EQ(upper_ascii(c), small ? static_cast<char>(b - 32) : c);
        EXPECT_EQ(lower_ascii(c), capital ? static_cast<char>(b + 32) : c);
    }
}

TEST(Ascii, SmallLettersAsTextKeepAllButTheCapitals) {
    EXPECT_EQ(lower_ascii("ABZ az 09 [\\]@\x8E"), "abz az 09 [\\]@\x8E");
    EXPECT_EQ(lower_ascii(""), "");
}

}  // namespace
}  // namespace vk::test
