#include "activitylog/rates/rate_editor.h"

#include <algorithm>
#include <array>

#include "activitylog/rates/decimal.h"
#include "activitylog/rates/rate_print.h"
#include "activitylog/rates/rate_screen.h"
#include "framework/form.h"
#include "framework/printer.h"
#include "framework/screen.h"
#include "framework/text.h"

namespace vk::activitylog {

namespace {

enum RateField { kCode = 1, kFilter = 2, kRate = 3 };

struct FieldSpot {
    int col;
    int width;
};
constexpr std::array<FieldSpot, 3> kRateFields = {{{7, 2}, {12, 14}, {29, 9}}};

// The code field holds blanks and "*" anywhere, else a letter first and a digit second.
bool valid_code(const std::string& code) {
    const char m = code[0];
    const char s = code[1];
    return (m == ' ' || m == '*' || is_capital(m)) && (s == ' ' || s == '*' || is_digit(s));
}

// The code that typing ch at col would leave, by the typing rule of a free-text field, so
// that a letter never lands in the second position, not even pushed there in insert mode.
std::string typed_code(Form& form, int col, char ch) {
    std::string v = field_value(form, form.current_field);
    const auto pos = static_cast<std::size_t>(col - form.first_col());
    if (form.insert_mode) return (v.substr(0, pos) + ch + v.substr(pos)).substr(0, 2);
    if (pos == 0) return std::string(1, ch) + ' ';
    v[pos] = ch;
    return v;
}

// The code Del at col would leave: the rest of the field moves left.
std::string code_after_delete(Form& form, int col) {
    const std::string v = field_value(form, form.current_field);
    const auto pos = static_cast<std::size_t>(col - form.first_col());
    return v.substr(0, pos) + v.substr(pos + 1) + " ";
}

class RateEditor final : public FormHooks {
  public:
    explicit RateEditor(ActivityLogState& st) : st_(st) {}

    void run() {
        draw_rate_screen(st_, 1);
        Form form(st_.rt, table_, *this, kCode, kRate);
        go_to_row(form, 1, kCode);
        run_form(form);
    }

    std::string& value(int field) override { return fields_[static_cast<std::size_t>(field - 1)]; }

    bool accept_char(Form& form, int field, int col, char ch) override {
        if (field == kCode) {
            if (!valid_code(typed_code(form, col, ch))) return false;
            free_text_type(form, ch);
            return true;
        }
        if (field == kFilter) {
            // Any printable character of the PC's set; the engine has refused the quote
            // and the control characters already.
            if (ch == '\x7F') return false;
            free_text_type(form, ch);
            return true;
        }
        if (ch != ' ' && ch != '.' && !is_digit(ch)) return false;
        free_text_type(form, ch);
        rate_edited_ = true;
        return true;
    }

    // Backspace and Del edit the rate as typing does.
    void text_changed(Form& form, int field) override {
        (void)form;
        if (field == kRate) rate_edited_ = true;
    }

    // The row is kept whole in the table before every key acts.
    void key_arrived(Form&) override { store_fields(); }

    KeyResult form_key(Form& form) override {
        using R = RateEditor;
        static constexpr KeyBinding<R> kKeys[] = {
            {Key::character(ascii::kEsc), &R::leave},
            {Key::character(ascii::kTab), &R::tab},
            {Key::character(ascii::kEnter), &R::enter_key},
            // Shift+Tab ends insert mode only where it moves the cursor.
            {Key::extended(scan::kShiftTab), &R::shift_tab, InsertRule::kKept},
            {Key::extended(scan::kLeft), &R::left},
            {Key::extended(scan::kRight), &R::right},
            {Key::extended(scan::kUp), &R::up},
            {Key::extended(scan::kDown), &R::down},
            {Key::extended(scan::kPgUp), &R::page_backward},
            {Key::extended(scan::kPgDn), &R::page_forward},
            {Key::extended(scan::kCtrlPgUp), &R::move_row_up},
            {Key::extended(scan::kCtrlPgDn), &R::move_row_down},
            {Key::extended(scan::kAltI), &R::insert_row},
            {Key::extended(scan::kAltD), &R::delete_row},
            {Key::extended(scan::kAltP), &R::print},
            {Key::extended(scan::kDel), &R::del},
            // The paper keys leave the field as it is being typed, insert mode included.
            {Key::extended(scan::kAltF), &R::form_feed_key, InsertRule::kKept},
            {Key::extended(scan::kAltL), &R::line_feed_key, InsertRule::kKept},
        };
        return dispatch_key(kKeys, *this, form);
    }

  private:
    KeyResult tab(Form& form) {
        if (form.current_field == kRate) return KeyResult::kRefused;
        return to_field(form, form.current_field + 1, false);
    }

    KeyResult shift_tab(Form& form) {
        if (form.current_field == kCode) return KeyResult::kRefused;
        return to_field(form, form.current_field - 1, false);
    }

    KeyResult enter_key(Form& form) { return next_row(form, kCode); }

    // Left on a field's first column and Right on its last go to the next field.
    KeyResult left(Form& form) {
        if (form.cursor_col > form.first_col() || form.current_field == kCode)
            return KeyResult::kToEditor;
        return to_field(form, form.current_field - 1, true);
    }

    KeyResult right(Form& form) {
        if (form.cursor_col < form.last_col() || form.current_field == kRate)
            return KeyResult::kToEditor;
        return to_field(form, form.current_field + 1, false);
    }

    KeyResult up(Form& form) { return previous_row(form, form.current_field); }
    KeyResult down(Form& form) { return next_row(form, form.current_field); }
    KeyResult move_row_up(Form& form) { return move_row(form, -1); }
    KeyResult move_row_down(Form& form) { return move_row(form, +1); }

    // Closing the code up may not pull its digit into the first position.
    KeyResult del(Form& form) {
        if (form.current_field == kCode && !valid_code(code_after_delete(form, form.cursor_col)))
            return KeyResult::kRefused;
        return KeyResult::kToEditor;
    }

    KeyResult form_feed_key(Form&) { return printer_key(true); }
    KeyResult line_feed_key(Form&) { return printer_key(false); }

    std::string& row_text(int row) { return st_.rates.rows[static_cast<std::size_t>(row - 1)]; }

    // The row is rebuilt from its three fields after every change. A row nobody changed
    // stays as it stands, even one a damaged file gave.
    void store_fields() {
        std::string& row = row_text(row_);
        const bool rate_changed = fit(fields_[kRate - 1], 9) != row_rate(row);
        if (!rate_changed && fit(fields_[kCode - 1], 2) == row_code(row) &&
            fit(fields_[kFilter - 1], 14) == row_filter(row)) {
            return;
        }
        row = rate_row(fields_[kCode - 1], fields_[kFilter - 1], fields_[kRate - 1]);
    }

    void load_fields() {
        const std::string& row = row_text(row_);
        fields_ = {row_code(row), row_filter(row), row_rate(row)};
        rate_edited_ = false;
    }

    // An edited rate is put in the field's form as the cursor leaves it; a rate the
    // field cannot hold keeps the cursor where it is.
    bool normalise_rate(Form& form) {
        if (!rate_edited_) return true;
        const auto text = rate_field_text(fields_[kRate - 1]);
        if (!text) return false;
        fields_[kRate - 1] = *text;
        store_fields();
        rate_edited_ = false;
        redraw_field(form, kRate);
        return true;
    }

    // Every move of the cursor ends insert mode first: Tab, which the key loop's rule
    // does not cover, and Shift+Tab, whose binding keeps insert mode where it is refused.
    bool leaving(Form& form) {
        if (form.insert_mode) end_insert_mode(form);
        return normalise_rate(form);
    }

    void place(Form& form, int field, bool at_end) {
        form.go_to_field(field);
        if (at_end) form.cursor_col = form.last_col();
    }

    KeyResult to_field(Form& form, int field, bool at_end) {
        if (!leaving(form)) return KeyResult::kRefused;
        place(form, field, at_end);
        click(form.rt);
        return KeyResult::kAccepted;
    }

    // Builds the field positions for the screen row of a table row, loads its fields
    // and puts the cursor on one of them.
    void go_to_row(Form& form, int row, int field) {
        row_ = row;
        const int screen_row = rate_screen_row(row);
        std::vector<FieldPos> pos;
        for (const FieldSpot& f : kRateFields) pos.push_back({screen_row, f.col, f.width});
        table_ = FieldTable(std::move(pos));
        load_fields();
        place(form, field, false);
    }

    void show_page(Form& form, int row) {
        draw_rate_page(st_, rate_page(row));
        show_rate_message(st_, kMessageLine, false);
        go_to_row(form, row, kCode);
    }

    KeyResult end_of_table() {
        show_end_of_table(st_);
        return KeyResult::kRefused;
    }

    KeyResult next_row(Form& form, int field) {
        if (!leaving(form)) return KeyResult::kRefused;
        if (rate_screen_row(row_) == kFirstRateScreenRow + kRatesPerPage - 1) {
            if (row_ == kRateRows) return end_of_table();
            show_page(form, row_ + 1);
        } else {
            go_to_row(form, row_ + 1, field);
        }
        click(form.rt);
        return KeyResult::kAccepted;
    }

    KeyResult previous_row(Form& form, int field) {
        if (!leaving(form)) return KeyResult::kRefused;
        if (rate_screen_row(row_) == kFirstRateScreenRow) {
            if (row_ == 1) return end_of_table();
            show_page(form, row_ - 1);
        } else {
            go_to_row(form, row_ - 1, field);
        }
        click(form.rt);
        return KeyResult::kAccepted;
    }

    KeyResult page_forward(Form& form) {
        if (!leaving(form)) return KeyResult::kRefused;
        const int page = rate_page(row_);
        if (page == kRatePages) return end_of_table();
        show_page(form, page * kRatesPerPage + 1);
        click(form.rt);
        return KeyResult::kAccepted;
    }

    KeyResult page_backward(Form& form) {
        if (!leaving(form)) return KeyResult::kRefused;
        const int page = rate_page(row_);
        if (page == 1) return end_of_table();
        show_page(form, (page - 1) * kRatesPerPage);
        click(form.rt);
        return KeyResult::kAccepted;
    }

    // Swaps the current row with its neighbour; the cursor goes with the row.
    KeyResult move_row(Form& form, int step) {
        if (!leaving(form)) return KeyResult::kRefused;
        const int other = row_ + step;
        if (other < 1 || other > kRateRows) return end_of_table();
        std::swap(row_text(row_), row_text(other));
        const int field = form.current_field;
        const int col = form.cursor_col;
        if (rate_page(other) != rate_page(row_)) {
            draw_rate_page(st_, rate_page(other));
            show_rate_message(st_, kMessageLine, false);
        } else {
            draw_rate_row(st_, row_);
            draw_rate_row(st_, other);
        }
        go_to_row(form, other, field);
        form.cursor_col = col;
        click(form.rt);
        return KeyResult::kAccepted;
    }

    // A blank row at the current row; the rows below move down. A full table refuses,
    // since its last row would be lost.
    KeyResult insert_row(Form& form) {
        if (!leaving(form)) return KeyResult::kRefused;
        auto& rows = st_.rates.rows;
        if (rows.back() != blank_rate_row()) return KeyResult::kRefused;
        std::rotate(rows.begin() + (row_ - 1), rows.end() - 1, rows.end());
        row_text(row_) = blank_rate_row();
        draw_rate_page(st_, rate_page(row_));
        go_to_row(form, row_, form.current_field);
        click(form.rt);
        return KeyResult::kAccepted;
    }

    // The current row goes; the rows below move up and row 100 becomes blank.
    KeyResult delete_row(Form& form) {
        auto& rows = st_.rates.rows;
        std::rotate(rows.begin() + (row_ - 1), rows.begin() + row_, rows.end());
        rows.back() = blank_rate_row();
        draw_rate_page(st_, rate_page(row_));
        go_to_row(form, row_, form.current_field);
        click(form.rt);
        return KeyResult::kAccepted;
    }

    KeyResult print(Form& form) {
        if (!leaving(form)) return KeyResult::kRefused;
        const bool failed = print_rate_table(st_);
        draw_rate_screen(st_, rate_page(row_));
        const int field = form.current_field;
        const int col = form.cursor_col;
        go_to_row(form, row_, field);
        form.cursor_col = col;
        if (failed) {
            show_rate_message(st_, message_text("Select or Turn Printer Online"), true);
            error_tone(st_.rt);
        }
        return KeyResult::kAccepted;
    }

    KeyResult printer_key(bool form_feed_key) {
        Runtime& rt = st_.rt;
        PrintState ps;
        if (!printer_ready(rt)) {
            // ALT L only marks the printer as failed; ALT F says so.
            if (!form_feed_key) {
                st_.print.printer_failed = true;
                return KeyResult::kAccepted;
            }
            show_rate_message(st_, message_text("Select or Turn Printer Online"), true);
            error_tone(rt);
            return KeyResult::kAccepted;
        }
        if (form_feed_key) {
            form_feed(rt, ps);
        } else {
            feed_lines(rt, ps, st_.setup.line_feed_count);
        }
        end_print_job(rt, ps);
        show_rate_message(st_, kMessageLine, false);
        return KeyResult::kAccepted;
    }

    KeyResult leave(Form& form) {
        if (!leaving(form)) return KeyResult::kRefused;
        show_rate_message(st_, message_text("Saving Billing Rate Table"), true);
        try {
            save_rate_table(st_.rt.machine.disk, st_.rates);
        } catch (const DosError& e) {
            // The old file stands whole; the table stays in the editor to be saved again.
            show_rate_message(st_, message_text(dos_error_text(e.code())), true);
            error_tone(st_.rt);
            return KeyResult::kAccepted;
        }
        attach_rates(st_.names, st_.rates);
        pause_seconds(st_.rt, 0.1);
        return KeyResult::kLeave;
    }

    ActivityLogState& st_;
    FieldTable table_;
    int row_ = 1;
    std::array<std::string, 3> fields_;
    bool rate_edited_ = false;
};

}  // namespace

void edit_rate_table(ActivityLogState& st) {
    RateEditor editor(st);
    editor.run();
}

}  // namespace vk::activitylog
