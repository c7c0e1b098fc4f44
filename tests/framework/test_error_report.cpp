/*
 * Checks the one-line message that error_report makes from a program name and an exception. Names
 * in a DosError are shown as PC characters, while the text of a host exception has its control and
 * non-ASCII bytes written as hex; both are cut with dots at their own limit. Lines built from
 * hostile bytes also go through expect_inert, which looks at the finished bytes, whatever text was
 * expected.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/error_report.h"
#include "platform/dos_error.h"

namespace vk::test {
namespace {

// No byte that a terminal would act on: nothing below a blank but the final line end,
// no DEL, no C1 control (U+0080 to U+009F, which UTF-8 writes as C2 80 to C2 9F).
void expect_inert(const std::string& line) {
    // back() on an empty string is undefined, so the helper stops here if there is no text.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    // The bound leaves out the last byte, the line end already checked above.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the comparison with
        // 0x20.
        const auto b = static_cast<unsigned char>(line[i]);
        EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "control byte " << int(b) << " at " << i;
        // C2 also begins harmless characters, so the byte after it decides: C2 A2, the cent sign,
        // passes and C2 9B does not.
        if (b == 0xC2 && i + 2 < line.size()) {
            const auto next = static_cast<unsigned char>(line[i + 1]);
            EXPECT_FALSE(next >= 0x80 && next <= 0x9F) << "C1 control at " << i;
        }
    }
}

TEST(ErrorReport, FileNamesAreShownInPcCharacters) {
    struct Case {
        const char* name;
        DosErrorCode code;
        std::string file;
        // With 0 the message has no ", line" part.
        int line;
        std::string expected;
    } cases[] = {
        {"plain name and line", DosErrorCode::kInputPastEnd, "VK5-S001", 4,
         "VK5-B002.EXE: Input past end of file in VK5-S001, line 4\n"},
        {"escape and bell as their glyphs", DosErrorCode::kBadFileName,
         "C:\\VANT\\\x01\x1b]0;PWNED\x07\x1b[31m\\", 0,
         "VK5-B002.EXE: Bad file name in C:\\VANT\\☺←]0;PWNED•←[31m\\\n"},
        {"DEL and the upper half", DosErrorCode::kBadFileName, "A\x7f\x9b\xe1", 0,
         "VK5-B002.EXE: Bad file name in A⌂¢ß\n"},
        {"NUL as a blank", DosErrorCode::kBadFileName, std::string("A\0B", 3), 0,
         "VK5-B002.EXE: Bad file name in A B\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = error_report("VK5-B002.EXE", DosError(c.code, c.file, c.line));
        EXPECT_EQ(line, c.expected);
        expect_inert(line);
    }
}

TEST(ErrorReport, AHugeNameIsCutWithDots) {
    const std::string file = "C:\\" + std::string(1'000'000, 'A');
    const std::string line =
        error_report("VK5-B010.EXE", DosError(DosErrorCode::kPathNotFound, file, 643));
    // Three characters of "C:\" and three dots leave room for kMaxNameChars - 6 letters, so the
    // shown name is exactly as long as the limit.
    const std::string shown = "C:\\" + std::string(kMaxNameChars - 3 - 3, 'A') + "...";
    EXPECT_EQ(line, "VK5-B010.EXE: Path not found in " + shown + ", line 643\n");
}

TEST(ErrorReport, NameOfExactlyTheLimitIsNotCut) {
    const std::string file(kMaxNameChars, 'B');
    EXPECT_EQ(shown_name(file), file);
    // One character too many costs three letters, since the dots count towards the limit.
    EXPECT_EQ(shown_name(file + "B"), std::string(kMaxNameChars - 3, 'B') + "...");
}

TEST(ErrorReport, HostTextShowsControlBytesAsHex) {
    const std::string line = error_report(
        "VK5-B006.EXE",
        std::invalid_argument(
            "VANTORIK_CLOCK must be YYYY-MM-DD HH:MM:SS, not \"\x1b]2;X\x07\xc3\xa9\""));
    EXPECT_EQ(line,
              "VK5-B006.EXE: VANTORIK_CLOCK must be YYYY-MM-DD HH:MM:SS, not "
              "\"\\x1B]2;X\\x07\\xC3\\xA9\"\n");
    expect_inert(line);
}

TEST(ErrorReport, LongHostTextIsCutWithDots) {
    const std::string shown = shown_host_text(std::string(5000, '\x1b'));
    // Each ESC takes four characters and none is split, so the text may end a little short of the
    // limit.
    EXPECT_LE(shown.size(), kMaxHostTextChars);
    EXPECT_TRUE(shown.ends_with("\\x1B..."));
    EXPECT_EQ(shown_host_text(std::string(kMaxHostTextChars, 'x')),
              std::string(kMaxHostTextChars, 'x'));
}

}  // namespace
}  // namespace vk::test
