/*
 * Pins down the log line of 34 characters: 2 of activity code, 10 of date, 8 of time and 14 of
 * identification. An item first passes through normalise_line, which yields such a padded line or
 * nothing, and the other functions take their parts from it. date_key and range_key bring dates
 * into one six-digit form, so a line is held against a date range by comparing strings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/files/log_line.h"

namespace vk::test {

namespace {

struct NormaliseCase {
    const char* name;
    std::string item;
    // std::nullopt stands for an ignored item, which is not the same as an accepted line of 34
    // blanks.
    std::optional<std::string> line;
};

// The length is measured on the item as read and must be 20 to 34; only then are leading blanks
// dropped and the rest padded. Two blanks, the 20 characters and 13 letters make 35, so that item
// is ignored although 33 would remain without the blanks.
TEST(LogLine, NormalisesOrIgnoresByLengthAsRead) {
    const std::string twenty = "C303-14-199209:05:00";
    const std::vector<NormaliseCase> cases = {
        {"19 characters", twenty.substr(0, 19), std::nullopt},
        {"20 characters", twenty, twenty + std::string(14, ' ')},
        {"34 characters", twenty + "ABCDEFGHIJKLMN", twenty + "ABCDEFGHIJKLMN"},
        {"35 characters", twenty + "ABCDEFGHIJKLMNO", std::nullopt},
        {"empty", "", std::nullopt},
        {"leading blanks removed, measured with them", "  " + twenty,
         twenty + std::string(14, ' ')},
        {"leading blanks count toward the 34", "  " + twenty + "ABCDEFGHIJKLM", std::nullopt},
        {"all blanks of a valid length", std::string(25, ' '), std::string(34, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalise_line(c.item), c.line);
    }
}

TEST(LogLine, EndLinesAndParts) {
    const std::string activity = "C303-14-199209:05:00SMITH         ";
    const std::string end = "**03-14-199210:00:00              ";
    EXPECT_FALSE(is_end_line(activity));
    EXPECT_TRUE(is_end_line(end));
    // A '*' in one of the first two places is not enough; an end line has both.
    EXPECT_FALSE(is_end_line("*303-14-199210:00:00              "));
    EXPECT_FALSE(is_end_line("C*03-14-199210:00:00              "));
    EXPECT_EQ(activity_code(activity), "C3");
    EXPECT_EQ(identification(activity), "SMITH         ");
    EXPECT_EQ(identification(end), std::string(14, ' '));
}

// The key is year, month, day with the century dropped: 03-14-1992 gives 920314. With the year
// first, string order is date order within one century.
TEST(LogLine, DateKeys) {
    struct Case {
        const char* name;
        std::string line;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"activity line", "C303-14-199209:05:00SMITH         ", "920314"},
        {"end line", "**12-31-199923:59:59              ", "991231"},
        {"year 2000", "A101-02-200000:00:00              ", "000102"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(date_key(c.line), c.key);
    }
    // Two-digit years: 2000 sorts before 1999.
    EXPECT_LT(date_key(cases[2].line), date_key(cases[1].line));
}

TEST(LogLine, RangeDates) {
    struct Case {
        const char* name;
        std::string field;
        std::string from, thru, from_key, thru_key;
    };
    // A blank field becomes the lowest date as a start and the highest as an end. Other digits are
    // only rearranged, so 13-45-91 gives 911345.
    const std::vector<Case> cases = {
        {"blank dates open the range", "  -  -  ", "00-00-00", "99-99-99", "000000", "999999"},
        {"a date is kept", "03-14-92", "03-14-92", "03-14-92", "920314", "920314"},
        {"no calendar check", "13-45-91", "13-45-91", "13-45-91", "911345", "911345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(from_date_text(c.field), c.from);
        EXPECT_EQ(thru_date_text(c.field), c.thru);
        EXPECT_EQ(range_key(from_date_text(c.field)), c.from_key);
        EXPECT_EQ(range_key(thru_date_text(c.field)), c.thru_key);
    }
}

TEST(LogLine, OpenRangeTakesEveryLine) {
    const std::string from = range_key(from_date_text("  -  -  "));
    const std::string thru = range_key(thru_date_text("  -  -  "));
    for (const char* line :
         {"A001-01-190000:00:00", "Z012-31-209923:59:59", "C303-14-199209:05:00"}) {
        SCOPED_TRACE(line);
        // The result is dereferenced unchecked, which holds because each literal above has exactly
        // 20 characters.
        const std::string key = date_key(*normalise_line(line));
        EXPECT_LE(from, key);
        EXPECT_LE(key, thru);
    }
}

TEST(LogLine, PrintLines) {
    struct Case {
        const char* name;
        std::string line;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"activity line with identification", "C303-14-199209:05:00SMITH         ",
         "C 3  03-14-92  09:05:00  SMITH         "},
        {"end line", "**03-14-199210:30:00              ",
         "* *  03-14-92  10:30:00                "},
        {"full identification", "V812-31-199923:59:59ABCDEFGHIJKLMN",
         "V 8  12-31-99  23:59:59  ABCDEFGHIJKLMN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(print_line(c.line), c.printed);
    }
}

TEST(LogLine, MissingRecordLineStandsInThePrintColumns) {
    // Printed lines are "   " and a print line; the stand-in must fill the same columns.
    const std::string printed = "   " + print_line("V812-31-199923:59:59ABCDEFGHIJKLMN");
    const std::string missing(kMissingRecordLine);
    // Must be an ASSERT: the loop indexes missing by the length of printed, and substr below needs
    // that length to be within it.
    ASSERT_GT(missing.size(), printed.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printed[i] == ' ', missing[i] == ' ');
    }
    EXPECT_EQ(missing.substr(printed.size()), "  Missing Record Error");
}

}  // namespace
}  // namespace vk::test
