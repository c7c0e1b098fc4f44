/*
 * Plays scripted keys through run_form and checks, row by row, what each leaves behind. The hooks
 * bind function keys to methods with fixed results, which note whether insert mode was still on
 * when they were called. Every run presses Right, Ins if asked, the key under test and then Esc,
 * so the effects of the first keys are part of the expected numbers. Rows share one form and one
 * machine, and so each row first resets what it will measure.
 */
#include <gtest/gtest.h>

#include "framework/form.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

// The key loop's own rules, which hold before any form sees a key: Enter and every
// extended key but Ins end insert mode (unless the form's binding keeps it, until the key
// goes on to the field editor), a refused key changes nothing and brings the prompt tone
// back, and the message area comes back as the form asks.
struct BoundHooks : FormHooks {
    std::vector<std::string> values = {"ABCDEF", "X"};
    // Set by each row of the second test, and handed to the form through message_restore.
    MessageRestore restore = MessageRestore::kNever;
    int restores = 0;
    // Written by the methods for F2, F3, F5 and F6 before they return their result.
    bool insert_seen_by_form = false;

    std::string& value(int field) override { return values[static_cast<std::size_t>(field - 1)]; }
    bool accept_char(Form& form, int, int, char ch) override {
        free_text_type(form, ch);
        return true;
    }
    // F2 and F3 name no rule, so insert mode is over before their methods run. F5 and F6 keep it
    // and see it on. F5 is then refused with the mode still on, while F6 goes on to the field
    // editor, which ends the mode and refuses the key.
    KeyResult form_key(Form& form) override {
        static constexpr KeyBinding<BoundHooks> kKeys[] = {
            {Key::character(ascii::kEsc), &BoundHooks::leave},
            {Key::extended(scan::kF2), &BoundHooks::refuse},
            {Key::extended(scan::kF3), &BoundHooks::accept},
            {Key::extended(scan::kF5), &BoundHooks::refuse, InsertRule::kKept},
            {Key::extended(scan::kF6), &BoundHooks::to_editor, InsertRule::kKept},
        };
        return dispatch_key(kKeys, *this, form);
    }
    MessageRestore message_restore() const override { return restore; }
    void restore_message(Form&) override { ++restores; }

    KeyResult leave(Form&) { return KeyResult::kLeave; }
    KeyResult refuse(Form& form) {
        insert_seen_by_form = form.insert_mode;
        return KeyResult::kRefused;
    }
    KeyResult to_editor(Form& form) {
        insert_seen_by_form = form.insert_mode;
        return KeyResult::kToEditor;
    }
    KeyResult accept(Form& form) {
        insert_seen_by_form = form.insert_mode;
        return KeyResult::kAccepted;
    }
};

struct FormRulesTest : RuntimeFixture {
    FieldTable table{{{3, 46, 6}, {5, 46, 1}}};
    BoundHooks hooks;
    Form form{rt, table, hooks, 1, 2};

    // The form on field 1 with the cursor on its second column, insert mode as asked,
    // then the key and Esc.
    void run(Key k, bool insert) {
        // Moves from column 46 to 47, onto the B. On the first column a typed letter would replace
        // the whole text, and Left and Backspace would be refused.
        pc.keys.extended(scan::kRight);
        if (insert) pc.keys.extended(scan::kIns);
        pc.keys.press(k).press(Key::character(ascii::kEsc));
        // Enter and Down end a run on field 2, so the start field is set anew.
        form.current_field = 1;
        run_form(form);
    }
};

// With the cursor on the B, an overwriting Z gives "AZCDEF" and an inserted one "AZBCDE".
// Backspace erases the A and everything after it, hence six blanks and column 46. Up in field 1
// shows that a refused key can still end insert mode; the double quote, no extended key, is
// refused and leaves it on.
TEST_F(FormRulesTest, EachKeyInEachModeGivesItsOutcome) {
    struct Case {
        const char* name;
        Key k;
        bool insert;
        const char* value;  // field 1 afterwards
        int field, col;     // where the cursor is afterwards
        bool insert_after;
        int prompt_tones;  // the first one included: two when the key was refused
    } cases[] = {
        {"letter, overwrite", Key::character('Z'), false, "AZCDEF", 1, 48, false, 1},
        {"letter, insert", Key::character('Z'), true, "AZBCDE", 1, 48, true, 1},
        {"left, insert", Key::extended(scan::kLeft), true, "ABCDEF", 1, 46, false, 1},
        {"right, overwrite", Key::extended(scan::kRight), false, "ABCDEF", 1, 48, false, 1},
        {"enter, insert", Key::character(ascii::kEnter), true, "ABCDEF", 2, 46, false, 1},
        {"down, insert", Key::extended(scan::kDown), true, "ABCDEF", 2, 46, false, 1},
        {"up in the first field, insert", Key::extended(scan::kUp), true, "ABCDEF", 1, 47, false,
         2},
        {"backspace, insert", Key::character(ascii::kBackspace), true, "      ", 1, 46, false, 1},
        {"ins, insert", Key::extended(scan::kIns), true, "ABCDEF", 1, 47, false, 1},
        {"ins, overwrite", Key::extended(scan::kIns), false, "ABCDEF", 1, 47, true, 1},
        {"double quote, insert", Key::character('"'), true, "ABCDEF", 1, 47, true, 2},
        {"unbound extended key, insert", Key::extended(scan::kF4), true, "ABCDEF", 1, 47, false, 2},
        {"form's key accepted, insert", Key::extended(scan::kF3), true, "ABCDEF", 1, 47, false, 1},
        {"form's key refused, overwrite", Key::extended(scan::kF2), false, "ABCDEF", 1, 47, false,
         2},
        {"form's key refused, insert", Key::extended(scan::kF2), true, "ABCDEF", 1, 47, false, 2},
        {"form's key keeping insert mode, refused", Key::extended(scan::kF5), true, "ABCDEF", 1, 47,
         true, 2},
        {"form's key keeping insert mode, handed to the editor", Key::extended(scan::kF6), true,
         "ABCDEF", 1, 47, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tones of earlier rows would otherwise be counted with this one's.
        pc.speaker.tones.clear();
        hooks.values = {"ABCDEF", "X"};
        // The text was reset in the hooks alone; this brings the screen, compared below, into step
        // with it.
        redraw_field(form, 1);
        // The row before may have left insert mode on, as "letter, insert" does.
        form.insert_mode = false;
        // Starts as true, so that the false expected for F2 and F3 can only come from their
        // methods having run.
        hooks.insert_seen_by_form = true;
        run(c.k, c.insert);
        EXPECT_EQ(hooks.values[0], c.value);
        EXPECT_EQ(pc.screen.text_at(3, 46, 6), c.value);
        EXPECT_EQ(form.current_field, c.field);
        EXPECT_EQ(form.cursor_col, c.col);
        // Esc does not end insert mode, so the state the key left can still be read after the form
        // has ended.
        EXPECT_EQ(form.insert_mode, c.insert_after);
        EXPECT_EQ(static_cast<int>(tones_without_clicks().size()), c.prompt_tones);
        // The screen must agree with the flag: the colours under the cursor are exchanged just
        // when insert mode is on.
        const bool reversed = attr(form.row, form.cursor_col) ==
                              make_attr(rt.colors.message_bg, rt.colors.message_fg);
        EXPECT_EQ(reversed, c.insert_after) << "the character under the cursor";
        if (c.k.is_scan(scan::kF2) || c.k.is_scan(scan::kF3)) {
            EXPECT_FALSE(hooks.insert_seen_by_form) << "insert mode ends before the form's key";
        }
        if (c.k.is_scan(scan::kF5) || c.k.is_scan(scan::kF6)) {
            EXPECT_TRUE(hooks.insert_seen_by_form) << "the form's key sees insert mode on";
        }
    }
}

// The counts cover the whole run. With kAfterEdit, Right and Left add nothing but Ins counts as an
// edit, so Ins and Left give 1; with kAfterEditOrInsertEnd the Left that ends insert mode counts
// too, giving 2. With kAfterEveryEditorKey the opening Right already gives 1, a Left makes it 2,
// and a refused quote or the form's own F3 adds nothing.
TEST_F(FormRulesTest, TheMessageAreaComesBackAsTheFormAsks) {
    struct Case {
        const char* name;
        MessageRestore restore;
        Key k;
        bool insert;
        int restores;
    } cases[] = {
        {"never", MessageRestore::kNever, Key::character('Z'), false, 0},
        {"edit: a typed letter", MessageRestore::kAfterEdit, Key::character('Z'), false, 1},
        {"edit: a cursor move", MessageRestore::kAfterEdit, Key::extended(scan::kRight), false, 0},
        {"edit: a refused quote", MessageRestore::kAfterEdit, Key::character('"'), false, 0},
        {"edit: Ins", MessageRestore::kAfterEdit, Key::extended(scan::kIns), false, 1},
        {"edit: Left ending insert mode", MessageRestore::kAfterEdit, Key::extended(scan::kLeft),
         true, 1},  // the Ins before it
        {"edit or insert end: Left ending insert mode", MessageRestore::kAfterEditOrInsertEnd,
         Key::extended(scan::kLeft), true, 2},
        {"every editor key: a cursor move", MessageRestore::kAfterEveryEditorKey,
         Key::extended(scan::kLeft), false, 2},  // the Right before it too
        {"every editor key: a refused quote", MessageRestore::kAfterEveryEditorKey,
         Key::character('"'), false, 1},
        {"every editor key: the form's own key", MessageRestore::kAfterEveryEditorKey,
         Key::extended(scan::kF3), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.values = {"ABCDEF", "X"};
        // Without this, the opening Right could end a mode left on by the row before, which
        // kAfterEditOrInsertEnd would count.
        form.insert_mode = false;
        hooks.restore = c.restore;
        hooks.restores = 0;
        run(c.k, c.insert);
        EXPECT_EQ(hooks.restores, c.restores);
    }
}

}  // namespace
}  // namespace vk::test
