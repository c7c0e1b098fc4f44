#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/files/item_reader.h"
#include "framework/files/item_stream.h"
#include "framework/files/log_line.h"
#include "platform/dos_error.h"
#include "platform/dos_stream.h"
#include "platform/headless.h"

namespace vk::test {

namespace {

// The items of the log file of a machine as the scan reads it, a buffer at a time.
std::vector<std::string> items_of_log(HeadlessMachine& pc) {
    ItemStream r{DosReadStream(pc.disk, "VKX-L002")};
    std::vector<std::string> items;
    StreamItem item;
    while (r.next(item)) {
        EXPECT_EQ(item.length, item.text.size());
        items.push_back(item.text);
    }
    return items;
}

// The items of a log file of this text.
std::vector<std::string> all_items(const std::string& text) {
    HeadlessMachine pc;
    pc.disk.rewrite_file("VKX-L002", text);
    return items_of_log(pc);
}

struct ItemCase {
    const char* name;
    std::string text;
    std::vector<std::string> items;
};

TEST(LogReader, ReadsItemsLikeSequentialInput) {
    const std::vector<ItemCase> cases = {
        {"empty file", "", {}},
        {"lines ended by CR LF",
         "C303-14-199209:05:00\r\n**03-14-199210:00:00\r\n",
         {"C303-14-199209:05:00", "**03-14-199210:00:00"}},
        {"lines ended by LF alone", "A1\nB2\n", {"A1", "B2"}},
        {"lines ended by CR alone", "A1\rB2\r", {"A1", "B2"}},
        {"last line without its line end", "A1\r\nB2", {"A1", "B2"}},
        {"leading blanks skipped, trailing kept", "  A1  \r\n", {"A1  "}},
        {"a comma splits the line",
         "C303-14-199209:05:00SMITH,JONES\r\nD0\r\n",
         {"C303-14-199209:05:00SMITH", "JONES", "D0"}},
        {"blanks after the comma skipped", "A1, B2\r\n", {"A1", "B2"}},
        {"comma at the end gives an empty item", "A1,\r\nB2\r\n", {"A1", "", "B2"}},
        {"empty line gives an empty item", "A1\r\n\r\nB2\r\n", {"A1", "", "B2"}},
        {"quoted item keeps its comma", "\"A,B\"\r\nC\r\n", {"A,B", "C"}},
        {"text after the closing quote dropped", "\"AB\"CD,EF\r\n", {"AB", "EF"}},
        {"quote left open closes at its line end", "\"AB\r\nCD\r\n", {"AB", "CD"}},
        {"quote inside an item is plain text", "AB\"CD\r\n", {"AB\"CD"}},
        {"blanks alone after the last line are no item", "A1\r\n   ", {"A1"}},
        {"Ctrl-Z inside a line ends it there",
         "A1\r\nB2\x1A"
         "C3\r\n",
         {"A1", "B2"}},
        {"Ctrl-Z ends the file",
         "A1\r\n\x1A"
         "B2\r\n",
         {"A1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(all_items(c.text), c.items);
    }
}

// Items are passed over several characters at a time: every kind of item end at every
// place of such a stretch, behind letters, blanks, '*', '-' and characters above 127.
TEST(LogReader, AnItemEndsAtItsFirstEndWhereverItStands) {
    const std::string fillers[] = {"ABCDEFGHIJKLMNOPQRST", "**01-01-2025 A B*-.+",
                                   "\x80\xFF\xB3\xC4\xDB\xE9\xFE\x90\x81\xA0\xAA\xBB\xCC\xDD"
                                   "\xEE\xF0\xF1\xF2\xF3\xF4"};
    const std::string ends[] = {",", "\r\n", "\n", "\r"};
    // One machine for all the cases, its log written in place: a safe rewrite of the file
    // for each case would take most of the time, and the reader reads the same bytes.
    HeadlessMachine pc;
    const auto items_of = [&pc](const std::string& text) {
        std::ofstream(pc.vant_dir() / "VKX-L002", std::ios::binary | std::ios::trunc) << text;
        return items_of_log(pc);
    };
    for (const std::string& filler : fillers) {
        for (const std::string& end : ends) {
            for (std::size_t at = 0; at <= 19; ++at) {
                SCOPED_TRACE("end " + std::to_string(at) + " of " + filler);
                const std::string first = filler.substr(0, at);
                const std::string text = "Z9" + first + end + "Q7" + filler + "\r\n";
                EXPECT_EQ(items_of(text), (std::vector<std::string>{"Z9" + first, "Q7" + filler}));
                EXPECT_EQ(items_of("Z9" + first + "\x1A" + filler),
                          (std::vector<std::string>{"Z9" + first}));
            }
        }
    }
}

TEST(LogReader, ItemsAcrossTheReadBufferAndAHugeLine) {
    // Lines long enough that items cross the reader's 64 KB buffer, and a line of a
    // megabyte, which is measured whole but kept only in part.
    std::string text;
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i) {
        lines.push_back("A1" + std::to_string(1000000 + i) + "-1992" + "09:00:00ID" +
                        std::to_string(i));
        text += lines.back() + "\r\n";
    }
    text += std::string(1 << 20, 'Q') + "\r\n" + "B2LAST\r\n";
    HeadlessMachine pc;
    pc.disk.rewrite_file("VKX-L002", text);
    ItemStream r{DosReadStream(pc.disk, "VKX-L002")};
    StreamItem item;
    for (const auto& l : lines) {
        ASSERT_TRUE(r.next(item));
        ASSERT_EQ(item.text, l);
    }
    ASSERT_TRUE(r.next(item));
    EXPECT_EQ(item.length, std::size_t{1} << 20);
    EXPECT_EQ(item.text, std::string(StreamItem::kKeptCharacters, 'Q'));
    ASSERT_TRUE(r.next(item));
    EXPECT_EQ(item.text, "B2LAST");
    EXPECT_FALSE(r.next(item));
}

TEST(LogReader, EndOfFileIsKnownBeforeTheRead) {
    ItemReader r("A1\r\nB2\r\n", "VKX-L002");
    EXPECT_FALSE(r.at_end());
    EXPECT_EQ(r.next_item().text, "A1");
    EXPECT_FALSE(r.at_end());
    EXPECT_EQ(r.next_item().text, "B2");
    EXPECT_TRUE(r.at_end());
    try {
        r.next_item().text;
        FAIL() << "no error past the end";
    } catch (const DosError& e) {
        EXPECT_EQ(e.code(), DosErrorCode::kInputPastEnd);
        EXPECT_EQ(e.file(), "VKX-L002");
        EXPECT_EQ(e.line(), 3);
    }
}

// What the scan makes of each item: the normalised line or nothing.
std::vector<std::string> accepted_lines(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& item : all_items(text)) {
        if (auto line = normalise_line(item)) out.push_back(*line);
    }
    return out;
}

TEST(LogReader, LinesAsTheScanTakesThem) {
    const std::string full = "C303-14-199209:05:00ACCOUNT-12345";  // 33 characters
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"19 characters ignored", "C303-14-199209:05:0\r\n", {}},
        {"35 characters ignored", full + "XY\r\n", {}},
        {"34 characters kept", full + "X\r\n", {full + "X"}},
        {"20 characters padded",
         "**03-14-199210:00:00\r\n",
         {"**03-14-199210:00:00" + std::string(14, ' ')}},
        {"two leading blanks as if not there", "  " + full + "X\r\n", {full + "X"}},
        {"comma: the part before it kept with a shorter identification, the rest ignored",
         "C303-14-199209:05:00PROJ,ACME 12\r\n",
         {"C303-14-199209:05:00PROJ" + std::string(10, ' ')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(accepted_lines(c.text), c.lines);
    }
}

// Each item as read: its kept characters and its whole length.
using ReadItems = std::vector<std::pair<std::string, std::size_t>>;

ReadItems read_with_plain_lines(HeadlessMachine& pc, bool plain_lines) {
    ItemStream r{DosReadStream(pc.disk, "VKX-L002")};
    ReadItems items;
    StreamItem item;
    std::string_view text;
    for (;;) {
        if (plain_lines && r.next_plain_line(text)) {
            items.emplace_back(std::string(text.substr(0, StreamItem::kKeptCharacters)),
                               text.size());
        } else if (r.next(item, text)) {
            items.emplace_back(std::string(text), item.length);
        } else {
            break;
        }
    }
    return items;
}

TEST(LogReader, PlainLinesAreTheItemsTheGeneralReadingFinds) {
    // Lines of every length up to twice the characters a plain line is looked for in at
    // once, each ended in each way, some with a comma, a leading blank or a quote, over
    // several buffers and ended by a Ctrl-Z: read a plain line where one lies, the items
    // are those read one by one.
    const std::string ends[] = {"\r\n", "\n", "\r", ",X\r\n", "\n\r"};
    std::string text;
    int n = 0;
    while (text.size() < 3 * 65536) {
        for (std::size_t length = 0; length <= 130; ++length) {
            std::string line(length, static_cast<char>('A' + n % 26));
            if (length > 0 && n % 7 == 0) line[0] = ' ';
            if (length > 0 && n % 11 == 0) line[0] = '"';
            text += line + ends[static_cast<std::size_t>(n) % std::size(ends)];
            ++n;
        }
    }
    text += "A1END\r\n\x1A" + std::string(100, 'Z') + "\r\n";
    HeadlessMachine pc;
    pc.disk.rewrite_file("VKX-L002", text);
    const ReadItems by_item = read_with_plain_lines(pc, false);
    ASSERT_GT(by_item.size(), 1000u);
    EXPECT_EQ(by_item.back().first, "A1END");
    const ReadItems mixed = read_with_plain_lines(pc, true);
    ASSERT_EQ(mixed.size(), by_item.size());
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        ASSERT_EQ(mixed[i], by_item[i]) << "item " << i;
    }
}

}  // namespace
}  // namespace vk::test
