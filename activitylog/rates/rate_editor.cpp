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

    KeyOutcome program_key(Form& form) override {
        store_fields();
        const Key k = form.key;
        if (!k.is_extended()) {
            switch (k.ch) {
                case ascii::kEsc:
                    return leave(form);
                case ascii::kTab:
                    if (form.current_field == kRate) return refused(form);
                    return to_field(form, form.current_field + 1, false);
                case ascii::kEnter:
                    return next_row(form, kCode);
                default:
                    return KeyOutcome::kNotTaken;
            }
        }
        switch (k.scan) {
            case scan::kShiftTab:
                if (form.current_field == kCode) return refused(form);
                return to_field(form, form.current_field - 1, false);
            case scan::kLeft:
                if (form.cursor_col > form.first_col() || form.current_field == kCode) break;
                return to_field(form, form.current_field - 1, true);
            case scan::kRight:
                if (form.cursor_col < form.last_col() || form.current_field == kRate) break;
                return to_field(form, form.current_field + 1, false);
            case scan::kUp:
                return previous_row(form, form.current_field);
            case scan::kDown:
                return next_row(form, form.current_field);
            case scan::kPgUp:
                return page_backward(form);
            case scan::kPgDn:
                return page_forward(form);
            case scan::kCtrlPgUp:
                return move_row(form, -1);
            case scan::kCtrlPgDn:
                return move_row(form, +1);
            case scan::kAltI:
                return insert_row(form);
            case scan::kAltD:
                return delete_row(form);
            case scan::kAltP:
                return print(form);
            case scan::kDel:
                // Closing the code up may not pull its digit into the first position.
                if (form.current_field == kCode &&
                    !valid_code(code_after_delete(form, form.cursor_col))) {
                    return refused(form);
                }
                break;
            case scan::kAltF:
            case scan::kAltL:
                return printer_key(form, k.scan == scan::kAltF);
            default:
                break;
        }
        return KeyOutcome::kNotTaken;
    }

  private:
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

    KeyOutcome refused(Form& form) {
        form.key_refused = true;
        return KeyOutcome::kTaken;
    }

    // Every key taken here that moves the cursor ends insert mode first, as the
    // editor's own movement keys do.
    bool leaving(Form& form) {
        if (form.insert_mode) end_insert_mode(form);
        return normalise_rate(form);
    }

    void place(Form& form, int field, bool at_end) {
        form.go_to_field(field);
        if (at_end) form.cursor_col = form.last_col();
    }

    KeyOutcome to_field(Form& form, int field, bool at_end) {
        if (form.current_field == kRate && !leaving(form)) return refused(form);
        if (form.insert_mode) end_insert_mode(form);
        place(form, field, at_end);
        click(form.rt);
        return KeyOutcome::kTaken;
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

    KeyOutcome end_of_table(Form& form) {
        show_end_of_table(st_);
        return refused(form);
    }

    KeyOutcome next_row(Form& form, int field) {
        if (!leaving(form)) return refused(form);
        if (rate_screen_row(row_) == kFirstRateScreenRow + kRatesPerPage - 1) {
            if (row_ == kRateRows) return end_of_table(form);
            show_page(form, row_ + 1);
        } else {
            go_to_row(form, row_ + 1, field);
        }
        click(form.rt);
        return KeyOutcome::kTaken;
    }

    KeyOutcome previous_row(Form& form, int field) {
        if (!leaving(form)) return refused(form);
        if (rate_screen_row(row_) == kFirstRateScreenRow) {
            if (row_ == 1) return end_of_table(form);
            show_page(form, row_ - 1);
        } else {
            go_to_row(form, row_ - 1, field);
        }
        click(form.rt);
        return KeyOutcome::kTaken;
    }

    KeyOutcome page_forward(Form& form) {
        if (!leaving(form)) return refused(form);
        const int page = rate_page(row_);
        if (page == kRatePages) return end_of_table(form);
        show_page(form, page * kRatesPerPage + 1);
        click(form.rt);
        return KeyOutcome::kTaken;
    }

    KeyOutcome page_backward(Form& form) {
        if (!leaving(form)) return refused(form);
        const int page = rate_page(row_);
        if (page == 1) return end_of_table(form);
        show_page(form, (page - 1) * kRatesPerPage);
        click(form.rt);
        return KeyOutcome::kTaken;
    }

    // Swaps the current row with its neighbour; the cursor goes with the row.
    KeyOutcome move_row(Form& form, int step) {
        if (!leaving(form)) return refused(form);
        const int other = row_ + step;
        if (other < 1 || other > kRateRows) return end_of_table(form);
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
        return KeyOutcome::kTaken;
    }

    // A blank row at the current row; the rows below move down. A full table refuses,
    // since its last row would be lost.
    KeyOutcome insert_row(Form& form) {
        if (!leaving(form)) return refused(form);
        auto& rows = st_.rates.rows;
        if (rows.back() != blank_rate_row()) return refused(form);
        std::rotate(rows.begin() + (row_ - 1), rows.end() - 1, rows.end());
        row_text(row_) = blank_rate_row();
        draw_rate_page(st_, rate_page(row_));
        go_to_row(form, row_, form.current_field);
        click(form.rt);
        return KeyOutcome::kTaken;
    }

    // The current row goes; the rows below move up and row 100 becomes blank.
    KeyOutcome delete_row(Form& form) {
        if (form.insert_mode) end_insert_mode(form);
        auto& rows = st_.rates.rows;
        std::rotate(rows.begin() + (row_ - 1), rows.begin() + row_, rows.end());
        rows.back() = blank_rate_row();
        draw_rate_page(st_, rate_page(row_));
        go_to_row(form, row_, form.current_field);
        click(form.rt);
        return KeyOutcome::kTaken;
    }

    KeyOutcome print(Form& form) {
        if (!leaving(form)) return refused(form);
        const bool failed = print_rate_table(st_);
        draw_rate_screen(st_, rate_page(row_));
        const int field = form.current_field;
        const int col = form.cursor_col;
        go_to_row(form, row_, field);
        form.cursor_col = col;
        if (failed) {
            show_rate_message(st_, message_text("Select or Turn Printer Online"), true);
            error_tone(st_.rt);
            form.skip_prompt_once = true;
        }
        return KeyOutcome::kTaken;
    }

    KeyOutcome printer_key(Form& form, bool form_feed_key) {
        Runtime& rt = st_.rt;
        PrintState ps;
        if (!printer_ready(rt)) {
            // ALT L only marks the printer as failed; ALT F says so.
            if (!form_feed_key) {
                st_.print.printer_failed = true;
                return KeyOutcome::kTaken;
            }
            show_rate_message(st_, message_text("Select or Turn Printer Online"), true);
            error_tone(rt);
            form.skip_prompt_once = true;
            return KeyOutcome::kTaken;
        }
        if (form_feed_key) {
            form_feed(rt, ps);
        } else {
            feed_lines(rt, ps, st_.setup.line_feed_count);
        }
        end_print_job(rt, ps);
        show_rate_message(st_, kMessageLine, false);
        return KeyOutcome::kTaken;
    }

    KeyOutcome leave(Form& form) {
        if (!leaving(form)) return refused(form);
        show_rate_message(st_, message_text("Saving Billing Rate Table"), true);
        try {
            save_rate_table(st_.rt.machine.disk, st_.rates);
        } catch (const DosError& e) {
            // The old file stands whole; the table stays in the editor to be saved again.
            show_rate_message(st_, message_text(dos_error_text(e.code())), true);
            error_tone(st_.rt);
            form.skip_prompt_once = true;
            return KeyOutcome::kTaken;
        }
        attach_rates(st_.names, st_.rates);
        pause_seconds(st_.rt, 0.1);
        return KeyOutcome::kEndForm;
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
