/*
 * Checks a text screen against an expected picture and, where they disagree, raises one non-fatal
 * test failure that lists each differing row and then the whole screen. The expect_screen
 * overloads turn their input into a vector of CP437 rows and hand it to compare, which asks
 * first_difference about one row at a time. Rows are compared as CP437 bytes; UTF-8 serves for the
 * failure text and for pictures written in a test. Screen rows count from 1, vector rows from 0.
 */
#include "support/screen_picture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/cp437.h"

namespace vk::test {

namespace {

// The bars make blanks at either end of a row visible in the report.
std::string shown(std::string_view cp437_row) {
    return "|" + cp437_to_utf8(cp437_row) + "|";
}

// Where the row first differs from the expected one (0-based), or npos when it holds it.
std::size_t first_difference(std::string_view actual, std::string_view expected,
                             PictureRows extent) {
    const std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (actual[i] != expected[i]) return i;
    }
    // A row shorter than expected fails in each mode. A longer one fails for kWhole alone: "ABC"
    // against "AB" gives 2 there and npos for kStart.
    if (expected.size() > actual.size()) return n;
    if (extent == PictureRows::kWhole && actual.size() > expected.size()) return n;
    return std::string_view::npos;
}

void compare(const TextScreen& screen, const std::vector<std::string>& rows, PictureRows extent,
             const std::source_location& where) {
    std::ostringstream report;
    if (rows.size() != static_cast<std::size_t>(kScreenRows)) {
        report << "the picture has " << rows.size() << " rows, the screen " << kScreenRows << "\n";
    }
    int differing = 0;
    // Stops at the shorter of the two, so a picture with too few rows is never read past its end.
    for (int r = 1; r <= kScreenRows && r <= static_cast<int>(rows.size()); ++r) {
        const std::string actual = screen.row_text(r);
        std::string expected = rows[static_cast<std::size_t>(r - 1)];
        // Padding makes the rest of the row count: "AB" then demands blanks from column 3 on
        // instead of leaving them unchecked.
        if (extent == PictureRows::kBlankFilled && expected.size() < actual.size())
            expected.resize(actual.size(), ' ');
        const std::size_t at = first_difference(actual, expected, extent);
        if (at == std::string_view::npos) continue;
        ++differing;
        // The labels are 11 characters wide and the opening bar takes one more, so at + 1 blanks
        // put the caret under the differing character.
        report << "row " << r << " differs from column " << at + 1 << ":\n"
               << "  expected " << shown(expected) << "\n"
               << "  shown    " << shown(actual) << "\n"
               << "           " << std::string(at + 1, ' ') << "^\n";
    }
    if (differing == 0 && rows.size() == static_cast<std::size_t>(kScreenRows)) return;
    // Reports at the test's own line, which the default argument of expect_screen captured.
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the screen is not the picture\n"
        << report.str() << "the whole screen:\n"
        << screen_picture(screen);
}

}  // namespace

std::string screen_rows(const TextScreen& screen) {
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) out += screen.row_text(r) + "\n";
    return out;
}

std::string screen_picture(const TextScreen& screen) {
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) out += cp437_to_utf8(screen.row_text(r)) + "\n";
    return out;
}

void expect_screen(const TextScreen& screen, const std::vector<std::string>& rows,
                   PictureRows extent, std::source_location where) {
    compare(screen, rows, extent, where);
}

void expect_screen(const TextScreen& screen, const std::array<std::string, kScreenRows>& rows,
                   PictureRows extent, std::source_location where) {
    compare(screen, std::vector<std::string>(rows.begin(), rows.end()), extent, where);
}

void expect_screen(const TextScreen& screen, const std::array<std::string_view, kScreenRows>& rows,
                   PictureRows extent, std::source_location where) {
    compare(screen, std::vector<std::string>(rows.begin(), rows.end()), extent, where);
}

void expect_screen(const TextScreen& screen, std::string_view utf8_picture,
                   std::source_location where) {
    std::vector<std::string> rows;
    std::size_t from = 0;
    // A final "\n" leaves from at the end of the text and adds no empty row, so 25 ended lines
    // give 25 rows.
    while (from < utf8_picture.size()) {
        const std::size_t end = utf8_picture.find('\n', from);
        const std::size_t stop = end == std::string_view::npos ? utf8_picture.size() : end;
        rows.push_back(utf8_to_cp437(utf8_picture.substr(from, stop - from)));
        from = stop + 1;
    }
    compare(screen, rows, PictureRows::kWhole, where);
}

}  // namespace vk::test
