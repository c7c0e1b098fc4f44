#pragma once
// Whole-screen pictures: a text screen's 25 rows read back as text, and the comparison of a
// screen with the picture a test expects, which on a difference names each row that
// differs and points at its first differing column.
#include <array>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace vk::test {

// The 25 rows in the PC's characters, each followed by "\n".
std::string screen_rows(const TextScreen& screen);
// The same in UTF-8, the form a picture written in a test takes.
std::string screen_picture(const TextScreen& screen);

// How a picture's rows stand for the screen's: each the whole row; each the row's start,
// the rest of the row left to other checks; or each the row without its trailing blanks.
enum class PictureRows { kWhole, kStart, kBlankFilled };

// The screen against rows in the PC's characters (25 of them).
void expect_screen(const TextScreen& screen, const std::vector<std::string>& rows,
                   PictureRows extent = PictureRows::kWhole,
                   std::source_location where = std::source_location::current());
void expect_screen(const TextScreen& screen, const std::array<std::string, kScreenRows>& rows,
                   PictureRows extent = PictureRows::kWhole,
                   std::source_location where = std::source_location::current());
void expect_screen(const TextScreen& screen, const std::array<std::string_view, kScreenRows>& rows,
                   PictureRows extent = PictureRows::kWhole,
                   std::source_location where = std::source_location::current());
// The screen against a picture in UTF-8: 25 lines, each ended by "\n".
void expect_screen(const TextScreen& screen, std::string_view utf8_picture,
                   std::source_location where = std::source_location::current());

}  // namespace vk::test
