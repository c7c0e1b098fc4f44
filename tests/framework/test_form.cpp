/*
 * Tests how a form edits its fields, first key by key and then through the whole key loop. Most
 * tests place the cursor with at(), hand a key to edit_key through key(), and read back the text,
 * the cursor and the screen. The text lives in the hooks, which the form calls to fetch it, to
 * take a typed character and to report a change. The last three tests script the keyboard instead
 * and call run_form, which returns on Esc.
 */
#include <gtest/gtest.h>

#include "framework/form.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

// A plain form: three free-text fields on rows 3, 5, 7 at column 46 (widths 6, 1, 8);
// field 3 is a date template. ESC ends the form.
struct PlainHooks : FormHooks {
    // The texts are kept at full field width, padded with blanks, so the expected values are
    // padded too.
    std::vector<std::string> values = {"ABCDEF", "X", "  -  -  "};
    bool edit_keys_everywhere = true;
    // Fields count from 1, the vector from 0.
    std::string& value(int field) override { return values[static_cast<std::size_t>(field - 1)]; }
    // What erased positions go back to: the dashes of the date in field 3, plain blanks elsewhere.
    std::string fill(int field) override { return field == 3 ? "  -  -  " : ""; }
    KeyResult form_key(Form& form) override {
        static constexpr KeyBinding<PlainHooks> kKeys[] = {
            {Key::character(ascii::kEsc), &PlainHooks::leave},
        };
        return dispatch_key(kKeys, *this, form);
    }
    KeyResult leave(Form&) { return KeyResult::kLeave; }
    bool accept_char(Form& form, int, int, char ch) override {
        free_text_type(form, ch);
        return true;
    }
    // When edit_keys_everywhere is cleared, only field 1 still takes Home, End, Ins and Del.
    bool allows_edit_keys(int field) override { return edit_keys_everywhere || field == 1; }
    void text_changed(Form& form, int field) override {
        changes.push_back(std::to_string(field) + ":" + field_value(form, field));
    }
    std::vector<std::string> changes;  // field:text, as text_changed saw them
};

struct FormTest : RuntimeFixture {
    FieldTable table{{{3, 46, 6}, {5, 46, 1}, {7, 46, 8}}};
    PlainHooks hooks;
    // The form is built from table and hooks, so both must be declared before it. Fields 1 and 3
    // are its ends: Up is refused in the one, Down in the other.
    Form form{rt, table, hooks, 1, 3};

    // Sends keys straight to edit_key, as the key loop would after the program's keys.
    void key(Key k) {
        // edit_key takes the key from the form, not as an argument, so it has to be stored first.
        form.key = k;
        // Holds the outcome of the latest key only; after keys() it tells about the last
        // character.
        refused = edit_key(form) == KeyResult::kRefused;
    }
    bool refused = false;
    void keys(std::string_view text) {
        for (char c : text) key(Key::character(static_cast<std::uint8_t>(c)));
    }
    void at(int field, int col) {
        form.go_to_field(field);
        // Set after the move to the field, so that this column is the one that stands.
        form.cursor_col = col;
    }
    std::string v(int f) { return hooks.values[static_cast<std::size_t>(f - 1)]; }
};

// Field 1 covers columns 46 to 51, so column 49 holds the D. Backspace steps to 48 and clears from
// the C on, which leaves "AB" and four blanks.
TEST_F(FormTest, BackspaceErasesTheCharacterToTheLeftAndEverythingAfterIt) {
    at(1, 49);  // on the fourth letter
    key(Key::character(8));
    EXPECT_FALSE(refused);
    EXPECT_EQ(v(1), "AB    ");
    EXPECT_EQ(form.cursor_col, 48);
    EXPECT_EQ(pc.screen.text_at(3, 46, 6), "AB    ");
    EXPECT_EQ(clicks(), 1);
}

TEST_F(FormTest, RefusedKeysChangeNothing) {
    struct Case {
        const char* name;
        int field, col;
        Key k;
    } cases[] = {
        {"backspace at the first column", 1, 46, Key::character(8)},
        {"home at the first column", 1, 46, Key::extended(scan::kHome)},
        {"left at the first column", 1, 46, Key::extended(scan::kLeft)},
        {"right at the last column", 1, 51, Key::extended(scan::kRight)},
        {"up in the first field", 1, 48, Key::extended(scan::kUp)},
        {"down in the last field", 3, 46, Key::extended(scan::kDown)},
        {"enter in the last field", 3, 46, Key::character(13)},
        {"double quote", 1, 47, Key::character('"')},
        {"control character", 1, 47, Key::character(1)},
        {"escape reaching the editor", 1, 47, Key::character(27)},
        {"tab", 1, 47, Key::character(9)},
        {"unknown extended key", 1, 47, Key::extended(scan::kF2)},
        {"F11", 1, 47, Key::extended(scan::kF11)},
        {"a character the PC cannot show", 1, 47, Key::extended(scan::kUnmappable)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.values = {"ABCDEF", "X", "  -  -  "};
        at(c.field, c.col);
        // The count runs on over the rows, so each row compares it with its own start: a refused
        // key makes no click.
        const int clicks_before = clicks();
        key(c.k);
        EXPECT_TRUE(refused);
        EXPECT_EQ(form.current_field, c.field);
        EXPECT_EQ(form.cursor_col, c.col);
        EXPECT_EQ(v(1), "ABCDEF");
        EXPECT_EQ(clicks(), clicks_before);
    }
}

TEST_F(FormTest, EditingKeysReportTheChangedText) {
    at(1, 49);
    key(Key::character(8));
    at(1, 46);
    key(Key::extended(scan::kDel));
    at(2, 46);
    key(Key::character(8));  // refused: nothing changed
    // Backspace on the D leaves "AB", then Del on the A pulls the B to the front. The refused
    // Backspace in field 2 adds no entry.
    EXPECT_EQ(hooks.changes, (std::vector<std::string>{"1:AB    ", "1:B     "}));
}

TEST_F(FormTest, TypingAtTheFirstColumnReplacesTheWholeText) {
    at(1, 46);
    keys("Z");
    EXPECT_EQ(v(1), "Z     ");
    EXPECT_EQ(form.cursor_col, 47);
    // The cursor is now on the second column, so the Y overwrites one blank and the Z stays.
    keys("Y");
    EXPECT_EQ(v(1), "ZY    ");
}

TEST_F(FormTest, TypingPastTheLastColumnOverwritesItAndTheCursorStays) {
    at(1, 51);
    keys("Q");
    EXPECT_EQ(v(1), "ABCDEQ");
    EXPECT_EQ(form.cursor_col, 51);
}

TEST_F(FormTest, EndGoesAfterTheTextOrOntoTheLastColumnOfAFullField) {
    at(1, 46);
    key(Key::extended(scan::kEnd));
    EXPECT_EQ(form.cursor_col, 51) << "a full field keeps the cursor on its last column";
    // Changed behind the form's back and not redrawn: End must find the end of the text in the
    // value. Two letters from column 46 give column 48.
    hooks.values[0] = "AB    ";
    at(1, 46);
    key(Key::extended(scan::kEnd));
    EXPECT_EQ(form.cursor_col, 48);
    key(Key::extended(scan::kHome));
    EXPECT_EQ(form.cursor_col, 46);
}

// Z goes in at column 47, in front of the B. The rest moves right and the F drops off the end, as
// the width stays 6.
TEST_F(FormTest, InsertModeShiftsTheRestRightAndDropsTheLastCharacter) {
    at(1, 47);
    key(Key::extended(scan::kIns));
    EXPECT_TRUE(form.insert_mode);
    EXPECT_EQ(attr(3, 47), make_attr(rt.colors.message_bg, rt.colors.message_fg)) << "reversed";
    keys("Z");
    EXPECT_EQ(v(1), "AZBCDE");
    EXPECT_EQ(form.cursor_col, 48);
    EXPECT_EQ(attr(3, 48), make_attr(rt.colors.message_bg, rt.colors.message_fg));
    // The reversed colours follow the cursor, so the column it left must be normal again.
    EXPECT_EQ(attr(3, 47), make_attr(rt.colors.message_fg, rt.colors.message_bg));
}

TEST_F(FormTest, InsTwiceRestoresTheNormalColoursUnderTheCursor) {
    at(1, 48);
    key(Key::extended(scan::kIns));
    key(Key::extended(scan::kIns));
    EXPECT_FALSE(form.insert_mode);
    EXPECT_EQ(attr(3, 48), make_attr(rt.colors.message_fg, rt.colors.message_bg));
}

TEST_F(FormTest, BackspaceAndMovesEndInsertModeFirst) {
    struct Case {
        const char* name;
        Key k;
    } cases[] = {{"backspace", Key::character(8)},
                 {"enter", Key::character(13)},
                 {"left", Key::extended(scan::kLeft)},
                 {"down", Key::extended(scan::kDown)},
                 {"refused F2", Key::extended(scan::kF2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enter and Down leave the form on field 2, so each row goes back to field 1.
        at(1, 48);
        form.insert_mode = true;
        key(c.k);
        EXPECT_FALSE(form.insert_mode);
    }
}

// Del takes the B under the cursor, CDEF closes up and a blank fills the last column. The cursor
// stays, unlike with Backspace.
TEST_F(FormTest, DeleteMovesTheRestLeft) {
    at(1, 47);
    key(Key::extended(scan::kDel));
    EXPECT_EQ(v(1), "ACDEF ");
    EXPECT_EQ(form.cursor_col, 47);
}

TEST_F(FormTest, EditKeysCanBeKeptToFreeTextFields) {
    hooks.edit_keys_everywhere = false;
    at(3, 47);
    for (std::uint8_t s : {scan::kHome, scan::kEnd, scan::kIns, scan::kDel}) {
        key(Key::extended(s));
        EXPECT_TRUE(refused) << int(s);
    }
    at(1, 47);
    key(Key::extended(scan::kDel));
    EXPECT_FALSE(refused);
}

TEST_F(FormTest, FieldMovesCallLeaveFieldAndGoToTheStartOfTheNextField) {
    struct Counting : PlainHooks {
        std::vector<int> left;
        void leave_field(Form&, int field) override { left.push_back(field); }
    } counting;
    // A form of its own, as the fixture's form is tied to the fixture's hooks.
    Form f{rt, table, counting, 1, 3};
    f.go_to_field(1);
    f.cursor_col = 49;
    f.key = Key::character(13);
    edit_key(f);
    EXPECT_EQ(f.current_field, 2);
    EXPECT_EQ(f.cursor_col, 46);
    EXPECT_EQ(f.row, 5);
    f.key = Key::extended(scan::kUp);
    edit_key(f);
    EXPECT_EQ(f.current_field, 1);
    // The hook is given the field being left: 1 on Enter, then 2 on Up.
    EXPECT_EQ(counting.left, (std::vector<int>{1, 2}));
}

// Typing on the first column clears the old date to the template, dashes included. Later,
// Backspace at column 49 skips the dash at 48 and erases the 2 at 47; all that follows, 31 and 92
// too, goes back to the template.
TEST_F(FormTest, TemplateFieldsRefillFromTheTemplate) {
    at(3, 46);
    keys("1");
    EXPECT_EQ(v(3), "1 -  -  ");
    hooks.values[2] = "12-31-92";
    at(3, 49);  // on the first digit of the day, just after a dash
    key(Key::character(8));
    EXPECT_EQ(form.cursor_col, 47) << "backspace steps back over the dash";
    EXPECT_EQ(v(3), "1 -  -  ");
}

// Z and Y bring the cursor to column 48, two Lefts take it back to 46, and the third has nowhere
// to go. The accepted keys add no tone.
TEST_F(FormTest, RunFormPlaysThePromptToneAgainOnlyAfterARefusal) {
    pc.keys.type("ZY").extended(scan::kLeft).extended(scan::kLeft).extended(scan::kLeft);
    pc.keys.press(Key::character(27));
    form.current_field = 1;
    run_form(form);
    // Tone at the start, then one after the refused third Left.
    EXPECT_EQ(tones_without_clicks().size(), 2u);
    EXPECT_EQ(v(1), "ZY    ");
    EXPECT_EQ(form.cursor_col, 46);
    EXPECT_TRUE(pc.screen.cursor_visible());
    EXPECT_EQ(pc.screen.cursor_row(), 3);
}

TEST_F(FormTest, RunFormTurnsLettersIntoCapitalsWhenTheFieldAsks) {
    pc.keys.type("ab").press(Key::character(27));
    form.current_field = 1;
    run_form(form);
    EXPECT_EQ(v(1), "AB    ");
}

// F10 blanks the screen and Q only wakes it. R is thus the first letter the form sees, typed on
// the first column, where it replaces the whole text.
TEST_F(FormTest, AKeyThatWakesTheScreenDoesNothingElse) {
    rt.f10_armed = true;
    pc.keys.extended(scan::kF10).type("Q").type("R").press(Key::character(27));
    form.current_field = 1;
    run_form(form);
    EXPECT_EQ(v(1), "R     ");
}

}  // namespace
}  // namespace vk::test
