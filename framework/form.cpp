/*
 * Runs a form's input from first key to last. run_form reads a key and passes it to the form's own
 * hooks; a key they hand back goes through the insert-mode rule to the field editor, which changes
 * the text, the cursor or the field. These steps share the Form: current field, cursor column,
 * insert flag and last key. The result travels back up to decide whether the loop ends or the
 * prompt tone sounds.
 */
#include "framework/form.h"

#include "framework/screen.h"

namespace vk {

std::string FormHooks::fill(int field) {
    (void)field;
    return {};
}

void Form::go_to_field(int field) {
    current_field = field;
    row = table[field].row;
    cursor_col = table[field].col;
}

namespace {

// The template an emptied field falls back to, at full field width so that callers can cut it at
// any column of the field.
std::string fill_of(Form& form, int field) {
    std::string f = form.hooks.fill(field);
    return fit(f, form.table[field].width);
}

constexpr KeyResult kRefused = KeyResult::kRefused;
constexpr KeyResult kAccepted = KeyResult::kAccepted;

// Enter and every extended key but Ins end insert mode before anything acts on them.
bool ends_insert_mode(const Key& k) {
    return k.is_char(ascii::kEnter) || (k.is_extended() && k.scan != scan::kIns);
}

// The character under the cursor, reversed while insert mode is on.
void draw_cursor_char(Form& form, bool reversed) {
    // The offset comes from the live cursor column, so callers must draw before moving the cursor
    // away or after it has reached its new place.
    const std::string v = field_value(form, form.current_field);
    const int pos = form.cursor_col - form.first_col();
    const ColorSet& c = form.rt.colors;
    if (reversed) {
        form.rt.console.print_at(form.row, form.cursor_col,
                                 v.substr(static_cast<std::size_t>(pos), 1), c.message_bg,
                                 c.message_fg);
    } else {
        form.rt.console.print_at(form.row, form.cursor_col,
                                 v.substr(static_cast<std::size_t>(pos), 1), c.message_fg,
                                 c.message_bg);
    }
    // Puts the console back to the normal pair, so that later output does not inherit the reversed
    // colours.
    form.rt.console.color(c.message_fg, c.message_bg);
}

// Clears from the new cursor position to the end of the field, not just one character. With
// template "  -  -  " and the cursor at offset 3, "12-34-56" steps to 2, finds a dash, goes on to
// 1 and becomes "1 -  -  ".
KeyResult op_backspace(Form& form) {
    if (form.cursor_col == form.first_col()) return kRefused;
    const std::string tmpl = fill_of(form, form.current_field);
    --form.cursor_col;
    // A template field steps back over its separators (the dashes of a date).
    int pos = form.cursor_col - form.first_col();
    if (tmpl[static_cast<std::size_t>(pos)] != ' ' && pos > 0) {
        --form.cursor_col;
        --pos;
    }
    std::string v = field_value(form, form.current_field);
    form.hooks.value(form.current_field) =
        v.substr(0, static_cast<std::size_t>(pos)) + tmpl.substr(static_cast<std::size_t>(pos));
    redraw_field(form, form.current_field);
    click(form.rt);
    form.hooks.text_changed(form, form.current_field);
    return kAccepted;
}

KeyResult op_home(Form& form) {
    if (form.cursor_col == form.first_col()) return kRefused;
    form.cursor_col = form.first_col();
    click(form.rt);
    return kAccepted;
}

KeyResult op_end(Form& form) {
    // Trailing blanks do not count as text, so a blank field sends the cursor to its first column.
    const int n = static_cast<int>(rtrim(field_value(form, form.current_field)).size());
    click(form.rt);
    form.cursor_col = form.first_col() + n;
    // A full field would put the cursor one past its end: at column 10 with width 8, 18 is pulled
    // back to 17.
    if (n == form.pos().width) form.cursor_col = form.last_col();
    return kAccepted;
}

KeyResult op_left(Form& form) {
    if (form.cursor_col <= form.first_col()) return kRefused;
    --form.cursor_col;
    click(form.rt);
    return kAccepted;
}

KeyResult op_right(Form& form) {
    if (form.cursor_col >= form.last_col()) return kRefused;
    ++form.cursor_col;
    click(form.rt);
    return kAccepted;
}

KeyResult op_previous_field(Form& form) {
    if (form.current_field == form.first_field) return kRefused;
    // Runs while current_field still names the field being left; the move comes after.
    form.hooks.leave_field(form, form.current_field);
    form.go_to_field(form.current_field - 1);
    click(form.rt);
    return kAccepted;
}

KeyResult op_next_field(Form& form) {
    if (form.current_field == form.last_field) return kRefused;
    form.hooks.leave_field(form, form.current_field);
    form.go_to_field(form.current_field + 1);
    click(form.rt);
    return kAccepted;
}

KeyResult op_toggle_insert(Form& form) {
    form.insert_mode = !form.insert_mode;
    draw_cursor_char(form, form.insert_mode);
    return kAccepted;
}

KeyResult op_delete(Form& form) {
    const std::string v = field_value(form, form.current_field);
    const auto pos = static_cast<std::size_t>(form.cursor_col - form.first_col());
    // The tail moves one left and a blank keeps the width: Del at offset 1 turns "ABCD" into "ACD
    // ". The result is offered to allows_text before the record is touched.
    const std::string after = v.substr(0, pos) + v.substr(pos + 1) + " ";
    if (!form.hooks.allows_text(form.current_field, after)) return kRefused;
    form.hooks.value(form.current_field) = after;
    redraw_field(form, form.current_field);
    click(form.rt);
    form.hooks.text_changed(form, form.current_field);
    return kAccepted;
}

}  // namespace

std::string field_value(Form& form, int field) {
    std::string& v = form.hooks.value(field);
    const int width = form.table[field].width;
    // The fitted text is written back into the owner's string, so even reading a field can change
    // the record's padding or length.
    if (static_cast<int>(v.size()) != width) v = fit(v, width);
    return v;
}

void redraw_field(Form& form, int field) {
    const FieldPos& p = form.table[field];
    const ColorSet& c = form.rt.colors;
    form.rt.console.print_at(p.row, p.col, field_value(form, field), c.message_fg, c.message_bg);
}

void end_insert_mode(Form& form) {
    form.insert_mode = false;
    draw_cursor_char(form, false);
}

// Calling this twice for one key is harmless, since the first call clears the flag. It restores
// the message itself because editor_key, which runs later, would no longer see insert mode change.
void apply_insert_rule(Form& form) {
    if (!form.insert_mode || !ends_insert_mode(form.key)) return;
    end_insert_mode(form);
    if (form.hooks.message_restore() == MessageRestore::kAfterEditOrInsertEnd)
        form.hooks.restore_message(form);
}

std::string typed_text(Form& form, char ch) {
    const int field = form.current_field;
    // Worked out on a copy: asking what typing would leave changes nothing.
    std::string v = fit(form.hooks.value(field), form.table[field].width);
    const auto pos = static_cast<std::size_t>(form.cursor_col - form.first_col());
    if (pos >= v.size()) return v;  // no place for it in the field
    if (form.insert_mode) {
        // Inserting pushes the last character out of the field: X at offset 1 turns "ABCD" into
        // "AXBC".
        v = v.substr(0, pos) + ch + v.substr(pos, v.size() - pos - 1);
    } else if (pos == 0) {
        // Typing at the first column starts the field afresh: 9 over "12-34-56" leaves "9 -  -  "
        // under a date template.
        v = ch + fill_of(form, field).substr(1);
    } else {
        v[pos] = ch;
    }
    return v;
}

void free_text_type(Form& form, char ch, bool click_after) {
    const int field = form.current_field;
    form.hooks.value(field) = typed_text(form, ch);
    // At the last column the cursor stays put, so further typing lands on that same cell.
    if (form.cursor_col < form.last_col()) ++form.cursor_col;
    redraw_field(form, field);
    // The redraw has painted the whole field in normal colours, so the reversed cell must be drawn
    // again at the new column.
    if (form.insert_mode) draw_cursor_char(form, true);
    if (click_after) click(form.rt);
}

KeyResult edit_key(Form& form) {
    const Key k = form.key;
    // Backspace ends insert mode only here, not in apply_insert_rule. This must precede the edit,
    // while the cursor is still on the reversed cell.
    if (form.insert_mode && (ends_insert_mode(k) || k.is_char(ascii::kBackspace)))
        end_insert_mode(form);
    if (!k.is_extended()) {
        const std::uint8_t ch = k.ch;
        if (ch == ascii::kBackspace) return op_backspace(form);
        if (ch == ascii::kEnter) return op_next_field(form);
        // Strings are stored between double quotes, so a quote can never be typed.
        if (ch == '"' || ch < ' ') return kRefused;
        // The text is judged before accept_char may store it, so a refusal here leaves the field
        // as it was.
        if (!form.hooks.allows_text(form.current_field, typed_text(form, static_cast<char>(ch))))
            return kRefused;
        if (!form.hooks.accept_char(form, form.current_field, form.cursor_col,
                                    static_cast<char>(ch))) {
            return kRefused;
        }
        return kAccepted;
    }
    switch (k.scan) {
        case scan::kHome:
        case scan::kEnd:
        case scan::kIns:
        case scan::kDel:
            if (!form.hooks.allows_edit_keys(form.current_field)) return kRefused;
            if (k.scan == scan::kHome) return op_home(form);
            if (k.scan == scan::kEnd) return op_end(form);
            if (k.scan == scan::kIns) return op_toggle_insert(form);
            return op_delete(form);
        case scan::kUp:
            return op_previous_field(form);
        case scan::kDown:
            return op_next_field(form);
        case scan::kLeft:
            return op_left(form);
        case scan::kRight:
            return op_right(form);
        default:
            return kRefused;
    }
}

KeyResult editor_key(Form& form) {
    // Taken before the edit so that a change of mode counts by itself: Backspace at the first
    // column is refused, yet it ends insert mode and still restores the message.
    const bool was_inserting = form.insert_mode;
    const KeyResult result = edit_key(form);
    const Key k = form.key;
    const bool text_key = !k.is_extended() || k.is_scan(scan::kDel);
    bool restore = false;
    switch (form.hooks.message_restore()) {
        case MessageRestore::kNever:
            break;
        case MessageRestore::kAfterEdit:
        case MessageRestore::kAfterEditOrInsertEnd:
            restore = (text_key && result != kRefused) || was_inserting != form.insert_mode;
            break;
        case MessageRestore::kAfterEveryEditorKey:
            restore = result != kRefused;
            break;
    }
    if (restore) form.hooks.restore_message(form);
    return result;
}

namespace {

// One key through the form's own keys and the field editor, each after the engine's
// insert-mode rule.
KeyResult take_key(Form& form) {
    FormHooks& hooks = form.hooks;
    hooks.key_arrived(form);
    KeyResult result = hooks.form_key(form);
    if (result == KeyResult::kToEditor) {
        apply_insert_rule(form);
        result = editor_key(form);
    }
    // Reached for kLeave and for refused keys too, since nothing above returns early.
    hooks.after_key(form);
    return result;
}

}  // namespace

void run_form(Form& form) {
    Runtime& rt = form.rt;
    rt.console.color(rt.colors.message_fg, rt.colors.message_bg);
    form.go_to_field(form.current_field);
    bool tone = !form.skip_prompt_once;
    // Cleared at once, so the next run of the same form sounds its tone again.
    form.skip_prompt_once = false;
    for (;;) {
        if (tone) prompt_tone(rt);
        form.hooks.before_key(form);
        // Placed after before_key, whose drawing may have moved the cursor.
        rt.console.locate(form.row, form.cursor_col);
        rt.console.show_cursor(form.hooks.cursor_shown(form));
        Key k = wait_key(rt);
        // Done before the key is stored, so the form's own key bindings are compared with the
        // capital as well.
        if (form.hooks.upper_case(form.current_field)) k = upper(k);
        form.key = k;
        const KeyResult result = take_key(form);
        if (result == KeyResult::kLeave) return;
        // A refused key changed nothing: the prompt tone is its signal.
        tone = result == kRefused;
    }
}

}  // namespace vk
