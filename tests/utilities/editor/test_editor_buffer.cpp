/*
 * Checks the editor's text handling without screen or keys: turning a batch file into a buffer of
 * 60 lines of 75 characters, turning it back, and inserting, deleting and exchanging lines. Lines
 * are held padded with blanks, and saving cuts the padding off again. A file that breaks either
 * limit yields no lines at all.
 */
#include <gtest/gtest.h>

#include "utilities/editor/editor_buffer.h"

namespace vk::test {

using namespace vk::utilities;
namespace {

// resize cuts as well as pads, so the text given should be at most 75 characters.
std::string padded(std::string_view s) {
    std::string out(s);
    out.resize(75, ' ');
    return out;
}

EditorBuffer numbered_buffer() {
    EditorBuffer b;
    for (int n = 1; n <= 60; ++n) b.line(n) = padded("L" + std::to_string(n));
    return b;
}

TEST(EditorBuffer, LoadedLinesStandWholeAndComeBackUnchanged) {
    struct Case {
        const char* what;
        std::string file;
        // Only the lines listed are compared; where the list is empty, the round trip does the
        // checking alone.
        std::vector<std::string> lines;
    };
    // A string made from a bare literal would stop at the NUL, so that case gives its length: 7
    // bytes with the line end, 5 without.
    const Case cases[] = {
        {"a comma stays in its line",
         "ECHO OFF\r\nECHO Ready, press a key\r\n",
         {"ECHO OFF", "ECHO Ready, press a key"}},
        {"quotes are kept", "ECHO \"a, b\"\r\n", {"ECHO \"a, b\""}},
        {"indentation and an inner empty line are kept",
         "  CD\\WP\r\n\r\nWP\r\n",
         {"  CD\\WP", "", "WP"}},
        {"control bytes, a NUL and a lone CR are characters",
         std::string("A\x01\x00\rB\r\n", 7),
         {std::string("A\x01\x00\rB", 5)}},
        {"a line of exactly 75 characters fits",
         std::string(75, 'X') + "\r\n",
         {std::string(75, 'X')}},
        {"sixty lines fit",
         [] {
             std::string s;
             for (int i = 1; i <= 60; ++i) s += "L" + std::to_string(i) + "\r\n";
             return s;
         }(),
         {}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        auto lines = lines_of_batch_text(c.file);
        ASSERT_TRUE(lines) << c.what;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ((*lines)[i], padded(c.lines[i])) << c.what << ", line " << i + 1;
        }
        EditorBuffer b;
        b.lines = *lines;
        EXPECT_EQ(batch_text(b), c.file) << c.what << ": saved again byte for byte";
    }
}

TEST(EditorBuffer, HostLineEndsAndAMissingLastLineEndAreRead) {
    auto lines = lines_of_batch_text("CLS\nPAUSE");
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0], padded("CLS"));
    EXPECT_EQ((*lines)[1], padded("PAUSE"));
    EXPECT_EQ((*lines)[2], padded(""));
}

TEST(EditorBuffer, AFileThatDoesNotFitIsNotLoaded) {
    std::string sixty_one;
    for (int i = 1; i <= 61; ++i) sixty_one += "L\r\n";
    EXPECT_FALSE(lines_of_batch_text(sixty_one)) << "61 lines";
    EXPECT_FALSE(lines_of_batch_text(std::string(76, 'X') + "\r\n")) << "a line of 76";
    // Without a line end the last line must still be held to the width limit.
    EXPECT_FALSE(lines_of_batch_text("CLS\r\n" + std::string(76, 'X'))) << "76 at the end";
}

TEST(EditorBuffer, SavedFileEndsAtTheLastLineThatHoldsSomething) {
    EditorBuffer b;
    EXPECT_EQ(batch_text(b), "") << "a buffer of blank lines is an empty file";
    b.line(2) = padded("ECHO HI   ");
    b.line(5) = padded("PAUSE");
    EXPECT_EQ(batch_text(b), "\r\nECHO HI\r\n\r\n\r\nPAUSE\r\n");
}

TEST(EditorBuffer, LineInsertDeleteAndExchange) {
    EditorBuffer b = numbered_buffer();
    b.line(60) = padded("");
    EXPECT_TRUE(insert_line(b, 10));
    EXPECT_EQ(b.line(10), padded(""));
    EXPECT_EQ(b.line(11), padded("L10"));
    EXPECT_EQ(b.line(60), padded("L59")) << "the blank line 60 makes the room";

    b = numbered_buffer();
    const EditorBuffer full = b;
    EXPECT_FALSE(insert_line(b, 10)) << "line 60 holds text";
    EXPECT_EQ(b.lines, full.lines) << "a refused insert changes nothing";
    EXPECT_FALSE(insert_line(b, 60));
    EXPECT_EQ(b.line(60), padded("L60")) << "nor does it blank line 60";

    b = numbered_buffer();
    delete_line(b, 10);
    EXPECT_EQ(b.line(10), padded("L11"));
    EXPECT_EQ(b.line(59), padded("L60"));
    EXPECT_EQ(b.line(60), padded("")) << "line 60 is blank after a delete";

    b = numbered_buffer();
    b.line(60) = padded("");
    EXPECT_TRUE(insert_line(b, 60));
    EXPECT_EQ(b.line(60), padded("")) << "insert on line 60 blanks it";
    EXPECT_EQ(b.line(59), padded("L59"));
    b = numbered_buffer();
    delete_line(b, 60);
    EXPECT_EQ(b.line(60), padded("")) << "delete on line 60 blanks it";

    b = numbered_buffer();
    // The number names the upper line of the pair: 15 is swapped with 16.
    exchange_lines(b, 15);
    EXPECT_EQ(b.line(15), padded("L16"));
    EXPECT_EQ(b.line(16), padded("L15"));
}

}  // namespace
}  // namespace vk::test
