// How LPT1's bytes become pages: line and page breaks, overprinting, the control bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paper_feed.h"

namespace vk::test {
namespace {

// The pages a job gives, each as its lines of text (trailing blank lines dropped).
std::vector<std::vector<std::string>> pages_of(std::string_view job) {
    std::vector<std::vector<std::string>> pages;
    PaperFeed paper([&pages](const PrintedPage& page) {
        std::vector<std::string> lines;
        for (int i = 0; i < PrintedPage::kLines; ++i) lines.push_back(page.text_of_line(i));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        pages.push_back(lines);
    });
    paper.feed(job);
    paper.finish();
    return pages;
}

std::string lines_of(int count) {
    std::string job;
    for (int i = 1; i <= count; ++i) job += "Line " + std::to_string(i) + "\r\n";
    return job;
}

TEST(PaperFeed, PagesOfAJob) {
    using Pages = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::string job;
        Pages pages;
    };
    const std::string long_line = std::string(80, 'a') + "bc\r\n";
    const Case cases[] = {
        {"CR LF ends a line", "One\r\nTwo\r\n", {{"One", "Two"}}},
        {"a form feed starts a new page", "One\r\n\fTwo\r\n\f", {{"One"}, {"Two"}}},
        {"a blank line stays", "One\r\n\r\nThree", {{"One", "", "Three"}}},
        {"a lone CR overprints", "Total\r_____ X\r\n", {{"_____ X"}}},
        {"a lone LF keeps the column", "ab\ncd\r\n", {{"ab", "  cd"}}},
        {"a line past 80 columns runs on", long_line, {{std::string(80, 'a'), "bc"}}},
        {"a tab goes to the next stop of eight", "a\tb\tc\r\n", {{"a       b       c"}}},
        {"a backspace overprints the glyph before", "ab\bX\r\n", {{"aX"}}},
        {"NUL prints nothing", std::string("a\0b", 3), {{"ab"}}},
        {"the line and block characters are glyphs",
         "\xDA\xC4\xBF\r\n\xB3\xDB\xB3\r\n",
         {{"\xDA\xC4\xBF", "\xB3\xDB\xB3"}}},
        {"other control bytes are glyphs", "\x01\x1B\x7F\r\n", {{"\x01\x1B\x7F"}}},
        {"form feeds between pages give blank pages", "a\f\fb", {{"a"}, {}, {"b"}}},
        {"paper fed after the last form feed gives no page", "a\f\r\n\r\n", {{"a"}}},
        {"a job of only line feeds gives no page", "\r\n\r\n", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pages_of(c.job), c.pages) << c.name;
    }
}

TEST(PaperFeed, SixtySixLinesFillAPage) {
    // 70 lines: 66 on the first page, 4 on the next.
    const auto pages = pages_of(lines_of(70));
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 66u);
    EXPECT_EQ(pages[0][0], "Line 1");
    EXPECT_EQ(pages[0][65], "Line 66");
    EXPECT_EQ(pages[1], (std::vector<std::string>{"Line 67", "Line 68", "Line 69", "Line 70"}));

    // A full page ended by a form feed is one page, not a page and a blank one.
    EXPECT_EQ(pages_of(lines_of(66) + "\f").size(), 1u);
    EXPECT_EQ(pages_of(lines_of(66) + "\fNext").size(), 2u);
    // A line feed on a full page runs on: the next page begins one line down.
    const auto run_on = pages_of(lines_of(66) + "\r\nAfter");
    ASSERT_EQ(run_on.size(), 2u);
    EXPECT_EQ(run_on[1], (std::vector<std::string>{"", "After"}));
}

TEST(PaperFeed, OverprintKeepsEveryStrike) {
    std::vector<PrintedPage> pages;
    PaperFeed paper([&pages](const PrintedPage& p) { pages.push_back(p); });
    paper.feed("ab\r_");
    EXPECT_TRUE(paper.marked());
    paper.finish();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lines[0], (std::vector<PrintedGlyph>{{0, 'a'}, {1, 'b'}, {0, '_'}}));
}

TEST(PaperFeed, BlanksMarkNothing) {
    PaperFeed paper([](const PrintedPage&) { ADD_FAILURE() << "a page of blanks came out"; });
    paper.feed("     \r\n\t ");
    EXPECT_FALSE(paper.marked());
    paper.finish();
}

}  // namespace
}  // namespace vk::test
