#pragma once
// The form field editor shared by every input screen. It owns the key loop, so that its
// rules (insert mode, refusals, the message area) hold before any form's own keys act;
// a key the program takes for itself may keep insert mode as it is.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/runtime.h"
#include "platform/key.h"

namespace vk {

struct FieldPos {
    int row = 0;
    int col = 0;
    int width = 0;
};

// Field numbers count from 1.
class FieldTable {
  public:
    FieldTable() = default;
    explicit FieldTable(std::vector<FieldPos> fields) : fields_(std::move(fields)) {}
    const FieldPos& operator[](int field) const {
        return fields_.at(static_cast<std::size_t>(field - 1));
    }
    int size() const { return static_cast<int>(fields_.size()); }

  private:
    std::vector<FieldPos> fields_;
};

struct Form;

// What a key did, as the key loop reads it.
enum class KeyResult {
    kToEditor,  // not one of the form's own keys: the field editor applies it
    kAccepted,  // done; the next key is read at once
    kRefused,   // nothing changed; the prompt tone asks again
    kLeave,     // the form ends; run_form returns
};

// When the form's message area is put back to its resting text by the key loop.
enum class MessageRestore {
    kNever,
    kAfterEdit,             // the editor changed the text, or insert mode
    kAfterEditOrInsertEnd,  // that, or an extended key or Enter ended insert mode
    kAfterEveryEditorKey,   // every key the editor did not refuse
};

// Whether Enter or an extended key (but Ins) bound to a form ends insert mode before its
// action acts.
enum class InsertRule {
    kEndsFirst,  // as for the field editor's own keys
    kKept,       // a key of the program's own: insert mode stays unless the action ends it
};

// One of a form's own keys and what it does.
template <class Owner>
struct KeyBinding {
    Key key;
    KeyResult (Owner::*action)(Form& form);
    InsertRule insert = InsertRule::kEndsFirst;
};

// The action bound to form.key in table, or unbound when the key has none. The engine's
// insert-mode rule is applied first, unless the binding keeps insert mode.
template <class Owner, std::size_t N>
KeyResult dispatch_key(const KeyBinding<Owner> (&table)[N], Owner& owner, Form& form,
                       KeyResult unbound = KeyResult::kToEditor);

class FormHooks {
  public:
    virtual ~FormHooks() = default;
    // The string the field edits, held in the owning record.
    virtual std::string& value(int field) = 0;
    // The fill of an empty field: blanks, or a template such as "  -  -  ".
    virtual std::string fill(int field);
    // Whether letters are turned into capitals as they are read.
    virtual bool upper_case(int field) {
        (void)field;
        return true;
    }
    // The form's own keys, answered through dispatch_key, which applies the engine's
    // insert-mode rule (Enter and every extended key but Ins end it) before an action
    // unless its binding keeps insert mode; kToEditor hands the key to the field editor,
    // and the rule holds before the editor sees it.
    virtual KeyResult form_key(Form& form) = 0;
    // An ordinary character typed at (field, column): place it (free_text_type applies the
    // general rule) and return true, or return false to refuse it.
    virtual bool accept_char(Form& form, int field, int col, char ch) = 0;
    // Whether the field may hold the text that typing a character by the general rule, or
    // Del, would leave in it: a text the program could not keep (a password that would not
    // read back from its file) is refused before anything changes.
    virtual bool allows_text(int field, std::string_view text) {
        (void)field;
        (void)text;
        return true;
    }
    // The editor itself has changed the field's text (Backspace, Del): whatever the program
    // works out from the field must follow, as it follows a typed character.
    virtual void text_changed(Form& form, int field) {
        (void)form;
        (void)field;
    }
    // Normalises a field's value as the cursor leaves it upwards or downwards.
    virtual void leave_field(Form& form, int field) {
        (void)form;
        (void)field;
    }
    // Home, End, Ins and Del may be kept to a program's free-text fields.
    virtual bool allows_edit_keys(int field) {
        (void)field;
        return true;
    }
    // Before the cursor is shown for the next key: what the form keeps on screen between
    // keys (an indicator a window covered) is put back.
    virtual void before_key(Form& form) { (void)form; }
    // Whether the cursor shows while the form waits for a key (not under a window).
    virtual bool cursor_shown(const Form& form) {
        (void)form;
        return true;
    }
    // A key has been read, before anything acts on it.
    virtual void key_arrived(Form& form) { (void)form; }
    // After every key, once it has acted (the last one too): what the editor drew is
    // covered where the screen may not show it (a password).
    virtual void after_key(Form& form) { (void)form; }
    // The form's message area and when the key loop puts it back.
    virtual MessageRestore message_restore() const { return MessageRestore::kNever; }
    virtual void restore_message(Form& form) { (void)form; }
};

struct Form {
    Form(Runtime& r, const FieldTable& t, FormHooks& h, int first, int last)
        : rt(r), table(t), hooks(h), first_field(first), last_field(last) {}

    Runtime& rt;
    const FieldTable& table;
    FormHooks& hooks;
    int first_field;
    int last_field;
    int current_field = 1;
    int row = 0;
    int cursor_col = 0;
    bool insert_mode = false;
    Key key{};
    // The form starts without the prompt tone: a tone of the caller's came just before.
    bool skip_prompt_once = false;

    const FieldPos& pos() const { return table[current_field]; }
    int first_col() const { return pos().col; }
    int last_col() const { return pos().col + pos().width - 1; }
    // Moves the cursor to the start of a field.
    void go_to_field(int field);
};

// The key loop; returns when one of the form's keys leaves the form.
void run_form(Form& form);
// Applies form.key to the current field: kAccepted or kRefused.
KeyResult edit_key(Form& form);
// The field editor's part of a key, as the key loop applies it: edit_key, then the
// message area put back as the form asks.
KeyResult editor_key(Form& form);

// Draws a field's value (fitted to its width) in the message colours.
void redraw_field(Form& form, int field);
// The text the general typing rule would leave in the current field for a character.
std::string typed_text(Form& form, char ch);
// The general typing rule for free-text fields: overwrite (replacing the whole text when
// typed at the first column) or insert, cursor one right, redraw, click (unless the
// owner asks for none).
void free_text_type(Form& form, char ch, bool click_after = true);
// Ends insert mode, redrawing the character under the cursor in normal colours.
void end_insert_mode(Form& form);
// The engine's insert-mode rule for form.key: Enter and every extended key but Ins end
// insert mode before they act (and put the message area back where the form asks).
void apply_insert_rule(Form& form);
// The field's value cut or filled to its width.
std::string field_value(Form& form, int field);

template <class Owner, std::size_t N>
KeyResult dispatch_key(const KeyBinding<Owner> (&table)[N], Owner& owner, Form& form,
                       KeyResult unbound) {
    for (const KeyBinding<Owner>& binding : table) {
        if (binding.key != form.key) continue;
        if (binding.insert == InsertRule::kEndsFirst) apply_insert_rule(form);
        return (owner.*binding.action)(form);
    }
    apply_insert_rule(form);
    return unbound;
}

}  // namespace vk
