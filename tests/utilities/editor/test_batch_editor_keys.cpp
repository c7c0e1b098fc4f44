/*
 * Runs the batch editor on scripted keys and checks what is left on the screen: texts, colours,
 * cursor, page number and message area, along with the number of prompt tones. An EditorSession
 * gathers files and keys first, and the keys are pressed when the program is run, so expectations
 * follow the run. A script that is used up stops the program where it waits for a key, which the
 * tests see as r.ended being false. The bulk of the cases sit in one table, each played in its own
 * session.
 */
#include <gtest/gtest.h>

#include "support/screen_picture.h"
#include "tests/utilities/editor/editor_session.h"

namespace vk::test {
namespace {

// One byte for each arrow, so the pair takes two cells of an 80-column row. It has to be defined
// before kEditorScreen, whose initialiser reads it.
const std::string kArrows = "\x18\x19";
// Screen rows and columns count from 1, so element 0 is row 1 and the fifteen line fields are rows
// 5 to 19. The file name label takes 27 characters, which puts its field at column 28; a line
// number takes 4, which puts the line field at column 5.
const std::array<std::string, 25> kEditorScreen = {
    "^CTRL                        BATCH FILE MAINTENANCE                     PAGE 01 ",
    std::string(80, ' '),
    " DRIVE:PATH\\FILENAME.EXT = " + std::string(53, ' '),
    std::string(80, ' '),
    " 01 " + std::string(76, ' '),
    " 02 " + std::string(76, ' '),
    " 03 " + std::string(76, ' '),
    " 04 " + std::string(76, ' '),
    " 05 " + std::string(76, ' '),
    " 06 " + std::string(76, ' '),
    " 07 " + std::string(76, ' '),
    " 08 " + std::string(76, ' '),
    " 09 " + std::string(76, ' '),
    " 10 " + std::string(76, ' '),
    " 11 " + std::string(76, ' '),
    " 12 " + std::string(76, ' '),
    " 13 " + std::string(76, ' '),
    " 14 " + std::string(76, ' '),
    " 15 " + std::string(76, ' '),
    std::string(80, ' '),
    "    F02 File Load    ALT H Help                      Message Line               ",
    std::string(80, ' '),
    "    F03 File Save    ALT I Line Insert  ^PG " + kArrows + " Line Move " + kArrows +
        "  ALT P File Print   ",
    std::string(80, ' '),
    "    F04 File Delete  ALT D Line Delete   PG " + kArrows + " Page " + kArrows +
        "       ESC   Exit         ",
};

TEST(BatchEditorScreen, TheScreenOnEntry) {
    EditorSession s;
    auto r = s.run();
    ASSERT_FALSE(r.ended);
    expect_screen(s.pc.screen, kEditorScreen);
    const TextScreen& sc = s.pc.screen;
    EXPECT_EQ(sc.cursor_row(), 3);
    EXPECT_EQ(sc.cursor_col(), 28);
    EXPECT_TRUE(sc.cursor_visible());
    // Colours of the colour setup: titles 7 on 1, text 0 on 3, fields 7 on 0.
    struct Expect {
        const char* what;
        int row, col;
        std::uint8_t attr;
    };
    // Cells are picked near colour changes: F02 fills columns 5 to 7 of row 21 in key colours, so
    // column 8 must already be in text colours. Column 79 is checked because a blank field shows
    // its colours over the full width.
    const Expect expects[] = {
        {"title row", 1, 1, make_attr(7, 1)},
        {"page number", 1, 78, make_attr(7, 1)},
        {"file name label", 3, 2, make_attr(0, 3)},
        {"file name field", 3, 28, make_attr(7, 0)},
        {"end of the name field", 3, 79, make_attr(7, 0)},
        {"line number", 5, 2, make_attr(0, 3)},
        {"line field", 19, 79, make_attr(7, 0)},
        {"legend key", 21, 5, make_attr(7, 1)},
        {"legend meaning", 21, 8, make_attr(0, 3)},
        {"ALT H", 21, 22, make_attr(7, 1)},
        {"message area", 21, 41, make_attr(7, 0)},
        {"message area end", 21, 79, make_attr(7, 0)},
        {"ESC key", 25, 62, make_attr(7, 1)},
        {"Exit", 25, 67, make_attr(0, 3)},
    };
    for (const Expect& e : expects) {
        EXPECT_EQ(sc.cell(e.row, e.col).attr, e.attr) << e.what;
    }
}

// Each case loads a file of numbered lines, 30 unless it says (page 1, cursor on line 1 at
// column 5), and presses its keys.
struct KeyCase {
    const char* what;
    std::vector<Key> keys;
    std::string page;
    // Line field i stands on row 4 + i, so row 19 is field 15.
    int row, col;
    std::vector<std::pair<int, std::string>> lines;  // line field (1 to 15) and its text
    // Checked both ways: left false, the case demands that no End of File message shows.
    bool end_of_file = false;
    // 60 fills the four pages of 15 lines, which the cases on the last line need.
    int file_lines = 30;
};

std::vector<Key> repeat(Key k, int n) {
    return std::vector<Key>(static_cast<std::size_t>(n), k);
}
// Joins pieces of a key script, extending a copy of the left one. A braced list cannot stand
// beside an operator, hence the std::vector<Key>{...} in the table.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(BatchEditorKeys, TheKeyTable) {
    const Key up = ext(scan::kUp), down = ext(scan::kDown), right = ext(scan::kRight);
    const Key pgup = ext(scan::kPgUp), pgdn = ext(scan::kPgDn);
    const std::vector<KeyCase> cases = {
        {"loaded", {}, "01", 5, 5, {{1, "L01"}, {15, "L15"}}},
        {"Up on the top line goes to the file name field", {up}, "01", 3, 28, {}},
        {"Up on the file name field is refused", {up, up}, "01", 3, 28, {}},
        {"Down from the file name field keeps the column",
         {ext(scan::kCtrlHome), right, right, down},
         "01",
         5,
         30,
         {}},
        {"Enter from the file name field goes to column 5",
         {ext(scan::kCtrlHome), right, right, kEnterKey},
         "01",
         5,
         5,
         {}},
        {"Up on another line keeps the column", {down, right, up}, "01", 5, 6, {}},
        {"Down on the bottom row shows the next page, same column",
         repeat(down, 14) + std::vector<Key>{right, right, down},
         "02",
         5,
         7,
         {{1, "L16"}}},
        {"Enter on the bottom row shows the next page at column 5",
         repeat(down, 14) + std::vector<Key>{right, kEnterKey},
         "02",
         5,
         5,
         {{1, "L16"}}},
        {"PgUp on page 1 is End of File", {right, pgup}, "01", 5, 6, {{1, "L01"}}, true},
        {"PgDn shows the next page on its first line",
         {right, pgdn},
         "02",
         5,
         5,
         {{1, "L16"}, {15, "L30"}}},
        {"PgUp shows the previous page on its last line", {pgdn, pgup}, "01", 19, 5, {{15, "L15"}}},
        {"PgDn on page 4 is End of File",
         {pgdn, pgdn, pgdn, right, pgdn},
         "04",
         5,
         6,
         {{1, ""}},
         true},
        {"Line Insert opens a blank line",
         {right, ext(scan::kAltI)},
         "01",
         5,
         5,
         {{1, ""}, {2, "L01"}, {15, "L14"}}},
        {"Line Delete closes the line", {ext(scan::kAltD)}, "01", 5, 5, {{1, "L02"}, {15, "L16"}}},
        {"Line Move down travels with the cursor",
         {ext(scan::kCtrlPgDn)},
         "01",
         6,
         5,
         {{1, "L02"}, {2, "L01"}}},
        {"Line Move up on line 1 is End of File",
         {ext(scan::kCtrlPgUp)},
         "01",
         5,
         5,
         {{1, "L01"}},
         true},
        {"Line Move down off the bottom row shows page 2 with the line",
         repeat(down, 14) + std::vector<Key>{right, ext(scan::kCtrlPgDn)},
         "02",
         5,
         6,
         {{1, "L15"}, {2, "L17"}}},
        {"Line Move up off the top row shows page 1 with the line",
         {pgdn, right, ext(scan::kCtrlPgUp)},
         "01",
         19,
         6,
         {{14, "L14"}, {15, "L16"}}},
        {"Line Move down on line 59 takes it to line 60",
         repeat(pgdn, 3) + repeat(down, 13) + std::vector<Key>{ext(scan::kCtrlPgDn)},
         "04",
         19,
         5,
         {{14, "L60"}, {15, "L59"}},
         false,
         60},
        {"Line Move down on line 60 is End of File",
         repeat(pgdn, 3) + repeat(down, 14) + std::vector<Key>{ext(scan::kCtrlPgDn)},
         "04",
         19,
         5,
         {{14, "L59"}, {15, "L60"}},
         true,
         60},
        {"Line Move up on line 2 takes it to line 1",
         {down, ext(scan::kCtrlPgUp)},
         "01",
         5,
         5,
         {{1, "L02"}, {2, "L01"}}},
        {"Line Move up on line 60 takes it to line 59",
         repeat(pgdn, 3) + repeat(down, 14) + std::vector<Key>{ext(scan::kCtrlPgUp)},
         "04",
         18,
         5,
         {{14, "L60"}, {15, "L59"}},
         false,
         60},
        {"Down on line 60 is End of File",
         repeat(pgdn, 3) + repeat(down, 15),
         "04",
         19,
         5,
         {{15, "L60"}},
         true,
         60},
        {"Line Delete on line 60 leaves it blank",
         repeat(pgdn, 3) + repeat(down, 14) + std::vector<Key>{ext(scan::kAltD)},
         "04",
         19,
         5,
         {{14, "L59"}, {15, ""}},
         false,
         60},
        {"Ctrl+Home goes to the file name field", {down, ext(scan::kCtrlHome)}, "01", 3, 28, {}},
        {"Line keys are refused on the file name field",
         {up, ext(scan::kAltI), ext(scan::kAltD), ext(scan::kCtrlPgDn)},
         "01",
         3,
         28,
         {{1, "L01"}, {2, "L02"}}},
        {"Typing at the first column replaces the line, its letter as typed",
         {Key::character('x')},
         "01",
         5,
         6,
         {{1, "x"}}},
        {"A double quote and control characters are refused",
         {Key::character('"'), Key::character(1), Key::character(9)},
         "01",
         5,
         5,
         {{1, "L01"}}},
        {"Insert mode puts a character in",
         {right, ext(scan::kIns), Key::character('9')},
         "01",
         5,
         7,
         {{1, "L901"}}},
    };
    for (const KeyCase& c : cases) {
        // A new session for each case keeps the page, insert mode and text of one case out of the
        // next.
        EditorSession s;
        s.write("T.BAT", numbered_lines(c.file_lines));
        s.load("T.BAT");
        for (const Key& k : c.keys) s.keys({k});
        auto r = s.run();
        ASSERT_FALSE(r.ended) << c.what;
        EXPECT_EQ(s.page(), c.page) << c.what;
        EXPECT_EQ(s.pc.screen.cursor_row(), c.row) << c.what;
        EXPECT_EQ(s.pc.screen.cursor_col(), c.col) << c.what;
        for (const auto& [i, text] : c.lines) {
            EXPECT_EQ(s.shown_line(i), text) << c.what << ", line field " << i;
        }
        // Comparing two truth values fails both when the message is missing and when it shows
        // unexpectedly.
        EXPECT_EQ(s.message().find("*** End of File ***") != std::string::npos, c.end_of_file)
            << c.what;
        if (c.end_of_file) {
            EXPECT_TRUE(s.message_blinks()) << c.what;
        }
    }
}

TEST(BatchEditorKeys, RefusedKeysAndEndOfFileSoundThePromptTone) {
    EditorSession s;
    s.keys({ext(scan::kUp)});  // on the file name field
    s.run();
    EXPECT_EQ(s.prompt_tones(), 3) << "the menu's, one on entry, one for the refusal";

    EditorSession e;
    e.keys({ext(scan::kPgUp)});
    e.run();
    EXPECT_EQ(e.prompt_tones(), 3) << "the menu's, one on entry, one for End of File";

    // Sixty lines leave no room for another. The total is the same 3 as above, so a load that
    // succeeds makes no sound.
    EditorSession full;
    full.write("T.BAT", numbered_lines(60));
    full.load("T.BAT");
    full.keys({ext(scan::kAltI)});
    full.run();
    EXPECT_EQ(full.prompt_tones(), 3) << "Line Insert with text on line 60 is refused";
    EXPECT_EQ(full.shown_line(1), "L01") << "and changes nothing";
}

TEST(BatchEditorKeys, AnEditClearsTheMessageOfAnEarlierOperation) {
    EditorSession s;
    // No file is loaded, so the cursor is still in the file name field, and the A lands at its
    // first column.
    s.keys({ext(scan::kPgUp)}).type("A");
    s.run();
    EXPECT_EQ(s.message(), "             Message Line              ");
    EXPECT_FALSE(s.message_blinks());
    EXPECT_EQ(s.at(3, 28, 2), "A ");

    EditorSession m;
    m.keys({ext(scan::kPgUp), ext(scan::kRight)});
    m.run();
    EXPECT_NE(m.message().find("End of File"), std::string::npos) << "a cursor move keeps it";
}

TEST(BatchEditorKeys, EscLeavesThroughTheFormExit) {
    // Password maintenance on (item 3 with no system password), then the editor.
    EditorSession s("35");
    s.type("X.BAT").keys({kEscKey});
    // The setup is put on disk by hand so that its bytes can be read before the program starts and
    // compared afterwards.
    write_setup(s.pc, s.setup);
    const std::string setup_before = s.read("VK5-S001");
    auto r = run_program(s.pc, utilities::run_utilities);
    ASSERT_FALSE(r.ended);
    EXPECT_EQ(s.at(3, 36, 10), "Sub Menu W") << "the menu is drawn again";
    EXPECT_EQ(s.at(9, 7, 40), "Enable Password Maintenance ............")
        << "password maintenance is off again";
    EXPECT_EQ(s.at(9, 48, 31), " Password Maintenance Disabled ");
    EXPECT_FALSE(s.exists("X.BAT")) << "nothing is saved";
    EXPECT_EQ(s.read("VK5-S001"), setup_before) << "nor is the setup";
}

TEST(BatchEditorKeys, TheEditorOpensEmptyAgain) {
    EditorSession s;
    s.write("T.BAT", numbered_lines(3));
    // Esc goes back to the menu, where the 5 picks the editor again within the same run of the
    // program.
    s.load("T.BAT").keys({kEscKey}).type("5");
    s.run();
    EXPECT_EQ(s.at(3, 28, 5), "     ");
    EXPECT_EQ(s.shown_line(1), "");
}

}  // namespace
}  // namespace vk::test
