/*
 * Checks how an identification filter is built from a setup option, a 14-character field and a
 * match mode, and which log lines it then takes. Tables of cases go through make_id_filter and,
 * for matching, on to id_filter_matches with the filter just made. The lines come from two helpers
 * in normalised form, so the identification stands behind a code, date and time of fixed width.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/id_filter.h"
#include "framework/files/log_line.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

constexpr MatchMode kWord = MatchMode::kMatchingWord;
constexpr MatchMode kChars = MatchMode::kMatchingCharacters;

// The result of normalise_line is dereferenced unchecked, so the fixed front must stay a valid log
// line. Its 2 characters of code, 10 of date and 8 of time put the identification at offset 20.
std::string activity(const std::string& id) {
    return *normalise_line("C303-14-199209:05:00" + id);
}
std::string end_line(const std::string& id = "") {
    return *normalise_line("**03-14-199210:00:00" + id);
}

TEST(LogFilter, ActiveOnlyWithIdentificationAndAWord) {
    struct Case {
        const char* name;
        const char* option;
        std::string field;
        bool active;
    };
    const std::vector<Case> cases = {
        {"optional identification", "1", "ACME          ", true},
        {"required identification", "2", "ACME          ", true},
        {"no identification", "N", "ACME          ", false},
        {"blank field", "2", std::string(14, ' '), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether a filter is active depends on the option and the field, not on the mode, so one
        // expectation serves both modes.
        EXPECT_EQ(make_id_filter(c.option, c.field, kWord).active, c.active);
        EXPECT_EQ(make_id_filter(c.option, c.field, kChars).active, c.active);
    }
}

// Word mode strips the blanks at both ends but keeps those inside, so "ACME 1" counts 6. Character
// mode keeps the whole field, since positions matter, and counts what is not blank: A, C, M, E and
// 1 make 5.
TEST(LogFilter, WordAndCountByMode) {
    const IdFilter word = make_id_filter("1", "   ACME 1     ", kWord);
    EXPECT_EQ(word.word, "ACME 1");
    EXPECT_EQ(word.count, 6u);
    const IdFilter chars = make_id_filter("1", "   ACME 1     ", kChars);
    EXPECT_EQ(chars.word, "   ACME 1     ");
    EXPECT_EQ(chars.count, 5u);
}

struct MatchCase {
    const char* name;
    MatchMode mode;
    std::string field;
    std::string line;
    bool match;
};

// A field wholly of stars or of X is a wildcard in both modes and passes over end lines. Otherwise
// word mode looks for the word at any offset, while character mode compares the nonblank
// positions: A at 0 and B at 3 take "A12B" but not "A12C".
TEST(LogFilter, Matches) {
    const std::string all = "**************";
    const std::string none = "XXXXXXXXXXXXXX";
    const std::vector<MatchCase> cases = {
        {"identified wildcard takes an identified activity line", kChars, all, activity("SMITH"),
         true},
        {"identified wildcard in word mode too", kWord, all, activity("SMITH"), true},
        {"identified wildcard passes over a line without identification", kChars, all, activity(""),
         false},
        {"identified wildcard passes over an identified end line", kChars, all, end_line("SMITH"),
         false},
        {"non-identified wildcard takes a line without identification", kChars, none, activity(""),
         true},
        {"non-identified wildcard in word mode too", kWord, none, activity(""), true},
        {"non-identified wildcard passes over an identified line", kChars, none, activity("SMITH"),
         false},
        {"non-identified wildcard passes over an end line", kChars, none, end_line(), false},
        {"word inside the identification", kWord, "     ACME     ", activity("PROJ ACME 12"), true},
        {"word at the start", kWord, "ACME          ", activity("ACME"), true},
        {"word ending in the last column", kWord, "      PROJ1234", activity("ABCDEFPROJ1234"),
         true},
        {"word inside a longer one", kWord, "ACME          ", activity("XACMEX"), true},
        {"word cut short in the identification", kWord, "ACME          ", activity("PROJ ACM"),
         false},
        {"word and a blank identification", kWord, "ACME          ", activity(""), false},
        {"word compared with its case", kWord, "ACME          ", activity("acme"), false},
        {"word on an end line with that identification", kWord, "ACME          ", end_line("ACME"),
         true},
        {"first character A takes ACME", kChars, "A             ", activity("ACME"), true},
        {"first character A takes ALPHA 1", kChars, "A             ", activity("ALPHA 1"), true},
        {"first character A passes over BA", kChars, "A             ", activity("BA"), false},
        {"first character A passes over a blank identification", kChars, "A             ",
         activity(""), false},
        {"characters at their positions", kChars, "A  B          ", activity("A12B"), true},
        {"one character at another position", kChars, "A  B          ", activity("A12C"), false},
        {"character where the identification is blank", kChars, "A  B          ", activity("A"),
         false},
        {"characters in the last columns", kChars, "            12", activity("ABCDEFGHIJKL12"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IdFilter f = make_id_filter("1", c.field, c.mode);
        // An inactive filter would make the match result meaningless, so each case first proves
        // that its field gives an active one.
        ASSERT_TRUE(f.active);
        EXPECT_EQ(id_filter_matches(f, c.line), c.match);
    }
}

}  // namespace
}  // namespace vk::test
