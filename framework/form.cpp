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

std::string fill_of(Form& form, int field) {
    std::string f = form.hooks.fill(field);
    return fit(f, form.table[field].width);
}

void refuse(Form& form) {
    form.key_refused = true;
}

// The character under the cursor, reversed while insert mode is on.
void draw_cursor_char(Form& form, bool reversed) {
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
    form.rt.console.color(c.message_fg, c.message_bg);
}

void op_backspace(Form& form) {
    if (form.cursor_col == form.first_col()) return refuse(form);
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
}

void op_home(Form& form) {
    if (form.cursor_col == form.first_col()) return refuse(form);
    form.cursor_col = form.first_col();
    click(form.rt);
}

void op_end(Form& form) {
    const int n = static_cast<int>(rtrim(field_value(form, form.current_field)).size());
    click(form.rt);
    form.cursor_col = form.first_col() + n;
    if (n == form.pos().width) form.cursor_col = form.last_col();
}

void op_left(Form& form) {
    if (form.cursor_col <= form.first_col()) return refuse(form);
    --form.cursor_col;
    click(form.rt);
}

void op_right(Form& form) {
    if (form.cursor_col >= form.last_col()) return refuse(form);
    ++form.cursor_col;
    click(form.rt);
}

void op_previous_field(Form& form) {
    if (form.current_field == form.first_field) return refuse(form);
    form.hooks.leave_field(form, form.current_field);
    form.go_to_field(form.current_field - 1);
    click(form.rt);
}

void op_next_field(Form& form) {
    if (form.current_field == form.last_field) return refuse(form);
    form.hooks.leave_field(form, form.current_field);
    form.go_to_field(form.current_field + 1);
    click(form.rt);
}

void op_toggle_insert(Form& form) {
    form.insert_mode = !form.insert_mode;
    draw_cursor_char(form, form.insert_mode);
}

void op_delete(Form& form) {
    const std::string v = field_value(form, form.current_field);
    const auto pos = static_cast<std::size_t>(form.cursor_col - form.first_col());
    const std::string after = v.substr(0, pos) + v.substr(pos + 1) + " ";
    if (!form.hooks.allows_text(form.current_field, after)) return refuse(form);
    form.hooks.value(form.current_field) = after;
    redraw_field(form, form.current_field);
    click(form.rt);
    form.hooks.text_changed(form, form.current_field);
}

}  // namespace

std::string field_value(Form& form, int field) {
    std::string& v = form.hooks.value(field);
    const int width = form.table[field].width;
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

std::string typed_text(Form& form, char ch) {
    const int field = form.current_field;
    // Worked out on a copy: asking what typing would leave changes nothing.
    std::string v = fit(form.hooks.value(field), form.table[field].width);
    const auto pos = static_cast<std::size_t>(form.cursor_col - form.first_col());
    if (pos >= v.size()) return v;  // no place for it in the field
    if (form.insert_mode) {
        v = v.substr(0, pos) + ch + v.substr(pos, v.size() - pos - 1);
    } else if (pos == 0) {
        v = ch + fill_of(form, field).substr(1);
    } else {
        v[pos] = ch;
    }
    return v;
}

void free_text_type(Form& form, char ch, bool click_after) {
    const int field = form.current_field;
    form.hooks.value(field) = typed_text(form, ch);
    if (form.cursor_col < form.last_col()) ++form.cursor_col;
    redraw_field(form, field);
    if (form.insert_mode) draw_cursor_char(form, true);
    if (click_after) click(form.rt);
}

void edit_key(Form& form) {
    const Key k = form.key;
    if (!k.is_extended()) {
        const std::uint8_t ch = k.ch;
        if (ch == ascii::kBackspace) {
            if (form.insert_mode) end_insert_mode(form);
            op_backspace(form);
        } else if (ch == ascii::kEnter) {
            // Moving to another field ends insert mode, as the arrow keys do.
            if (form.insert_mode) end_insert_mode(form);
            op_next_field(form);
        } else if (ch == '"' || ch < ' ') {
            // Strings are stored between double quotes, so a quote can never be typed.
            refuse(form);
        } else if (!form.hooks.allows_text(form.current_field,
                                           typed_text(form, static_cast<char>(ch)))) {
            refuse(form);
        } else if (!form.hooks.accept_char(form, form.current_field, form.cursor_col,
                                           static_cast<char>(ch))) {
            refuse(form);
        }
        return;
    }
    if (form.insert_mode && k.scan != scan::kIns) end_insert_mode(form);
    switch (k.scan) {
        case scan::kHome:
        case scan::kEnd:
        case scan::kIns:
        case scan::kDel:
            if (!form.hooks.allows_edit_keys(form.current_field)) return refuse(form);
            if (k.scan == scan::kHome) op_home(form);
            if (k.scan == scan::kEnd) op_end(form);
            if (k.scan == scan::kIns) op_toggle_insert(form);
            if (k.scan == scan::kDel) op_delete(form);
            return;
        case scan::kUp:
            return op_previous_field(form);
        case scan::kDown:
            return op_next_field(form);
        case scan::kLeft:
            return op_left(form);
        case scan::kRight:
            return op_right(form);
        default:
            return refuse(form);
    }
}

void run_form(Form& form) {
    Runtime& rt = form.rt;
    rt.console.color(rt.colors.message_fg, rt.colors.message_bg);
    form.go_to_field(form.current_field);
    for (;;) {
        if (form.skip_prompt_once) {
            form.skip_prompt_once = false;
        } else {
            prompt_tone(rt);
        }
        for (;;) {
            form.key_refused = false;
            rt.console.locate(form.row, form.cursor_col);
            rt.console.show_cursor(true);
            Key k = wait_key(rt);
            if (form.hooks.upper_case(form.current_field)) k = upper(k);
            form.key = k;
            const KeyOutcome outcome = form.hooks.program_key(form);
            if (outcome == KeyOutcome::kEndForm) return;
            if (outcome == KeyOutcome::kNotTaken) edit_key(form);
            if (form.key_refused) break;  // back to the prompt tone, the refusal's signal
            if (form.skip_prompt_once) break;
        }
    }
}

}  // namespace vk
