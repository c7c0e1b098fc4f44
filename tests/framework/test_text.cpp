/*
 * Checks the text helpers on short literals: padding or cutting to a width, trimming, blank tests,
 * centring and upper-casing. The returned text is compared in full, so widths of zero or less and
 * characters that are not ASCII letters are pinned along with the ordinary cases.
 */
#include <gtest/gtest.h>

#include "framework/text.h"

namespace vk::test {
namespace {

TEST(Text, BlanksAndFit) {
    EXPECT_EQ(blanks(3), "   ");
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(blanks(-2), "");
    EXPECT_EQ(fit("ABC", 5), "ABC  ");
    EXPECT_EQ(fit("ABCDEF", 4), "ABCD");
    EXPECT_EQ(fit("ABC", 0), "");
    EXPECT_EQ(fit("ABC", -1), "");
}

TEST(Text, TrimmingTakesOnlyBlanks) {
    struct Case {
        std::string_view text, left, right, both;
    } cases[] = {
        {"", "", "", ""},
        {"    ", "", "", ""},
        {"  A B  ", "A B  ", "  A B", "A B"},
        {"\tA\t", "\tA\t", "\tA\t", "\tA\t"},
        {"A", "A", "A", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + std::string(c.text) + "\"");
        EXPECT_EQ(ltrim(c.text), c.left);
        EXPECT_EQ(rtrim(c.text), c.right);
        EXPECT_EQ(trim(c.text), c.both);
    }
}

TEST(Text, IsBlank) {
    EXPECT_TRUE(is_blank(""));
    EXPECT_TRUE(is_blank("   "));
    EXPECT_FALSE(is_blank("  x "));
    EXPECT_FALSE(is_blank("\t"));
}

TEST(Text, CentredPutsTheSmallerHalfOnTheLeft) {
    // Seven columns less two letters leave five blanks: two go on the left and three on the right.
    EXPECT_EQ(centred("AB", 7), "  AB   ");
    EXPECT_EQ(centred("ABC", 7), "  ABC  ");
    EXPECT_EQ(centred("ABCDEFGH", 5), "ABCDE");
    EXPECT_EQ(centred("", 3), "   ");
}

TEST(Text, UpperAsciiChangesOnlyLetters) {
    EXPECT_EQ(upper_ascii("abz AZ 09 {}`@"), "ABZ AZ 09 {}`@");
    EXPECT_EQ(upper_ascii('q'), 'Q');
    // The byte 0x84 lies outside ASCII, so it must come back as it went in.
    EXPECT_EQ(upper_ascii('\x84'), '\x84');
}

}  // namespace
}  // namespace vk::test
