#include "activitylog/filter_screen.h"

#include "activitylog/match_mode.h"
#include "activitylog/messages.h"
#include "activitylog/run/run_steps.h"
#include "activitylog/tables.h"
#include "framework/files/number_text.h"
#include "framework/printer.h"
#include "framework/screen.h"
#include "framework/setup_options.h"
#include "framework/text.h"
#include "framework/yes_no.h"
#include "platform/ascii.h"

namespace vk::activitylog {

namespace {

constexpr int kFieldCol = 46;
constexpr int kLabelWidth = 41;

bool identification_off(const ActivityLogState& st) {
    return trim(st.setup.option(kIdentification)) == "N";
}

std::string field_label(FilterScreen screen, int field) {
    if (field == kDetailField && screen != FilterScreen::kMaintenance) {
        return std::string(kDetailReportLabel);
    }
    return std::string(kFilterLabels[static_cast<std::size_t>(field)]);
}

// The number two characters of digits and blanks form, blanks passed over: "1 " and " 1"
// are 1.
int two_digit_value(const std::string& v) {
    return whole_number_value(v);
}

// What ENTER needs: every report field answered, and at least one report asked for.
bool reports_selected(const FilterFields& f) {
    bool any = false;
    for (const int field : {kDetailField, kNameSummaryField, kIdSummaryField}) {
        const std::string& v = f[field];
        if (v.empty() || v[0] == ' ') return false;
        any = any || v[0] == 'Y';
    }
    return any;
}

// How the screen's form ended.
enum class FormEnd { kRun, kLeave };

class FilterHooks final : public FormHooks {
  public:
    FilterHooks(ActivityLogState& st, FilterScreen screen, FilterFields& fields)
        : st_(st), screen_(screen), fields_(fields) {}

    FormEnd end = FormEnd::kLeave;

    std::string& value(int field) override { return fields_[field]; }
    std::string fill(int field) override {
        return field == kFromField || field == kThruField ? std::string(kBlankDate) : std::string();
    }
    bool allows_edit_keys(int field) override {
        return field == kIdFilterField || field == kSortNameField;
    }

    // The key after a refused ENTER, a printer error or the warning ends the wait in
    // which the screen may not blank.
    void key_arrived(Form&) override { st_.busy = false; }

    KeyResult form_key(Form& form) override {
        using H = FilterHooks;
        static constexpr KeyBinding<H> kKeys[] = {
            {Key::character(ascii::kEsc), &H::leave},
            {Key::character(ascii::kEnter), &H::run},
            // The paper keys leave the field as it is being typed, insert mode included.
            {Key::extended(scan::kAltF), &H::form_feed_key, InsertRule::kKept},
            {Key::extended(scan::kAltL), &H::line_feed_key, InsertRule::kKept},
            {Key::extended(scan::kDown), &H::down},
            {Key::extended(scan::kUp), &H::up},
        };
        return dispatch_key(kKeys, *this, form);
    }

    bool accept_char(Form& form, int field, int col, char ch) override {
        const auto pos = static_cast<std::size_t>(col - kFieldCol);
        switch (field) {
            case kFromField:
            case kThruField:
                return type_date(form, pos, ch);
            case kDetailField:
            case kNameSummaryField:
            case kIdSummaryField:
                if (ch != 'Y' && ch != 'N') return false;
                fields_[field] = std::string(1, ch);
                redraw_field(form, field);
                click(st_.rt);
                return true;
            case kIdFilterField:
            case kSortNameField:
                if (static_cast<unsigned char>(ch) < ' ') return false;
                free_text_type(form, ch);
                return true;
            case kSortColumnField:
                return type_sort_column(form, pos, ch);
            default:
                return false;
        }
    }

  private:
    KeyResult leave(Form&) {
        end = FormEnd::kLeave;
        return KeyResult::kLeave;
    }

    KeyResult run(Form&) {
        if (!reports_selected(fields_)) {
            show_log_message(st_, kMsgSelectionError);
            error_tone(st_.rt);
            quiet_wait();
            return KeyResult::kAccepted;
        }
        end = FormEnd::kRun;
        return KeyResult::kLeave;
    }

    KeyResult form_feed_key(Form&) { return paper_key(true); }
    KeyResult line_feed_key(Form&) { return paper_key(false); }
    KeyResult down(Form& form) { return arrow(form, true); }
    KeyResult up(Form& form) { return arrow(form, false); }

    // The error tone was the signal: no prompt tone follows, and until a key comes the
    // screen may not blank.
    void quiet_wait() { st_.busy = true; }

    // The date's dashes stay where they are and the cursor steps over them.
    bool type_date(Form& form, std::size_t pos, char ch) {
        if (ch != ' ' && !is_digit(ch)) return false;
        std::string v = fit(fields_[form.current_field], 8);
        if (v[pos] == '-' && kBlankDate[pos] == '-') ++pos;
        if (pos == 0) {
            v = std::string(1, ch) + std::string(kBlankDate.substr(1));
        } else {
            v[pos] = ch;
        }
        fields_[form.current_field] = v;
        std::size_t next = pos + 1;
        if (next < 8 && kBlankDate[next] == '-') ++next;
        if (next < 8) form.cursor_col = kFieldCol + static_cast<int>(next);
        redraw_field(form, form.current_field);
        click(st_.rt);
        return true;
    }

    // A digit only where the number the two positions form stays within 1 to 14.
    bool type_sort_column(Form& form, std::size_t pos, char ch) {
        if (ch != ' ' && !is_digit(ch)) return false;
        std::string v = fit(fields_[kSortColumnField], 2);
        v[pos] = ch;
        if (ch != ' ' && two_digit_value(v) > 14) return false;
        fields_[kSortColumnField] = v;
        if (pos == 0) ++form.cursor_col;
        redraw_field(form, kSortColumnField);
        click(st_.rt);
        return true;
    }

    // The moves the plain field order does not give.
    KeyResult arrow(Form& form, bool down) {
        const int f = form.current_field;
        int to = 0;  // 0: the move is refused, -1: the plain order applies
        if (screen_ == FilterScreen::kMaintenance) {
            if (down && f == kThruField)
                to = identification_off(st_) ? 0 : kIdFilterField;
            else if (!down && f == kIdFilterField)
                to = kThruField;
            else if (down && f == kIdFilterField)
                to = 0;
            else
                to = -1;
        } else if (screen_ == FilterScreen::kUsage && down && f == kNameSummaryField &&
                   identification_off(st_)) {
            to = 0;
        } else {
            to = -1;
        }
        if (to < 0) return KeyResult::kToEditor;
        if (to == 0) return KeyResult::kRefused;
        form.hooks.leave_field(form, f);
        form.go_to_field(to);
        click(st_.rt);
        return KeyResult::kAccepted;
    }

    void restore_message() {
        if (screen_ == FilterScreen::kMaintenance) {
            show_delete_warning(st_);
        } else {
            show_log_message(st_, kMsgSetPrinter);
        }
    }

    KeyResult paper_key(bool form_feed_key) {
        if (!printer_ready(st_.rt)) {
            show_log_message(st_, kMsgPrinterOnline);
            error_tone(st_.rt);
            quiet_wait();
            return KeyResult::kAccepted;
        }
        if (form_feed_key) {
            form_feed(st_.rt, st_.print);
        } else {
            feed_lines(st_.rt, st_.print, st_.setup.line_feed_count);
        }
        end_print_job(st_.rt, st_.print);
        restore_message();
        return KeyResult::kAccepted;
    }

    ActivityLogState& st_;
    FilterScreen screen_;
    FilterFields& fields_;
};

// Runs the form from its current field; true when ENTER was accepted.
// A quiet start skips the first prompt tone: the error tone that came before was the
// signal, and until a key comes the screen may not blank.
bool edit(ActivityLogState& st, FilterScreen screen, FilterFields& fields, int& current,
          bool quiet_start) {
    FilterHooks hooks(st, screen, fields);
    Form form(st.rt, filter_field_table(), hooks, kFromField, kSortColumnField);
    form.current_field = current;
    form.skip_prompt_once = quiet_start;
    st.busy = quiet_start;
    run_form(form);
    current = form.current_field;
    return hooks.end == FormEnd::kRun;
}

// "Are You Sure (Y or N) ?": true for Y; N and ESC show the warning again.
bool confirmed(ActivityLogState& st) {
    const std::string question =
        message_text(kMessagePhrases[static_cast<std::size_t>(kMsgAreYouSure)]);
    if (ask_yes_no(st.rt, kLogMessageWindow, question, AnswerWait::kAtCursor)) return true;
    show_delete_warning(st);
    return false;
}

// The end of every run: nothing pending, the interrupt request cleared. A key typed during
// the run waits where the run last looked at the keyboard; the traps take it first, so an
// F1 meant for this run ends with it instead of stopping the next one.
void end_run(ActivityLogState& st) {
    look_for_trapped_keys(st.rt);
    st.busy = false;
    st.interrupt_requested = false;
    end_print_job(st.rt, st.print);
}

void redraw_values(ActivityLogState& st, FilterFields& fields) {
    const FieldTable& t = filter_field_table();
    for (int f = 1; f <= kFilterFields; ++f) {
        st.rt.console.print_at(t[f].row, t[f].col, fit(fields[f], t[f].width),
                               st.rt.colors.message_fg, st.rt.colors.message_bg);
    }
}

void maintenance(ActivityLogState& st, FilterFields& fields) {
    int current = kFromField;
    bool asked = false;
    bool quiet = true;  // the warning and its error tone came first
    for (;;) {
        if (!edit(st, FilterScreen::kMaintenance, fields, current, quiet)) return;
        quiet = false;
        // From the accepted ENTER on, the run holds the screen: it may not blank while
        // the question waits for its answer.
        st.busy = true;
        if (!asked && !confirmed(st)) continue;
        if (!printer_check(st)) {
            // The next accepted ENTER goes straight to the printer check.
            asked = true;
            quiet = true;
            st.busy = false;
            continue;
        }
        asked = false;
        const RunStatus status = run_delete(st, fields);
        redraw_values(st, fields);
        if (status != RunStatus::kDone) {
            end_run_abnormally(st, status);
        } else {
            show_delete_warning(st);
        }
        end_run(st);
        quiet = true;
    }
}

void reports(ActivityLogState& st, FilterFields& fields, bool billing) {
    const FilterScreen screen = billing ? FilterScreen::kBilling : FilterScreen::kUsage;
    int current = kFromField;
    bool quiet = false;
    st.interrupt_enabled = true;
    for (;;) {
        if (!edit(st, screen, fields, current, quiet)) break;
        st.busy = true;
        if (!printer_check(st)) {
            st.busy = false;
            quiet = true;
            continue;
        }
        RunStatus status = run_reports(st, fields, billing);
        // A job that fails only at its end (a print command that exits with an error, a
        // printer file that cannot be completed) leaves the reports unprinted: the run
        // failed. A delete run has replaced the log by then, so it is not judged again.
        end_print_job(st.rt, st.print);
        if (status == RunStatus::kDone && st.print.printer_failed) status = RunStatus::kInterrupted;
        redraw_values(st, fields);
        quiet = status != RunStatus::kDone;
        if (status != RunStatus::kDone) {
            end_run_abnormally(st, status);
        } else {
            show_log_message(st, kMsgSetPrinter);
        }
        end_run(st);
    }
    st.interrupt_enabled = false;
}

}  // namespace

const FieldTable& filter_field_table() {
    static const FieldTable table({{3, kFieldCol, 1},
                                   {5, kFieldCol, 8},
                                   {7, kFieldCol, 8},
                                   {9, kFieldCol, 1},
                                   {11, kFieldCol, 1},
                                   {13, kFieldCol, 1},
                                   {15, kFieldCol, 14},
                                   {17, kFieldCol, 14},
                                   {19, kFieldCol, 2}});
    return table;
}

void draw_filter_screen(ActivityLogState& st, FilterScreen screen, FilterFields& fields) {
    Runtime& rt = st.rt;
    Console& con = rt.console;
    const ColorSet& c = rt.colors;
    const bool maintenance_screen = screen == FilterScreen::kMaintenance;
    if (identification_off(st)) fields[kIdSummaryField] = "N";

    con.color(c.c4, c.c5);
    con.cls();
    const auto title = kFilterTitles[static_cast<std::size_t>(static_cast<int>(screen) - 2)];
    draw_title(rt, blanks(22) + std::string(title) + blanks(22));
    const FieldTable& t = filter_field_table();
    for (int f = 1; f <= kFilterFields; ++f) {
        con.print_at(t[f].row, 2,
                     fit(field_label(screen, f) + " " + std::string(25, '.'), kLabelWidth) + " = ",
                     c.c4, c.c5);
    }
    redraw_values(st, fields);
    for (const int row : {9, 11, 13}) con.print_at(row, 1, "\xFE", c.c4, c.c5);
    con.print_at(16, kFieldCol, "12345678901234", c.c4, c.c5);

    con.print_at(5, 55, " Default = First Record  ", c.c1, c.c2);
    con.print_at(7, 55, " Default = Last  Record  ", c.c1, c.c2);
    con.print_at(13, 48,
                 " Identification Option  = " + fit(st.setup.option(kIdentification), 1) + " ",
                 c.c1, c.c2);
    con.print_at(15, 77, short_text(st.match_mode), c.c1, c.c2);
    const bool no_id_summary = fit(fields[kIdSummaryField], 1) == "N";
    const std::string option = no_id_summary ? "   Option  = N " : "   Option  = Y ";
    con.print_at(15, 61, option, c.c1, c.c2);
    con.print_at(17, 61, option, c.c1, c.c2);
    con.print_at(19, 49,
                 no_id_summary ? "               Option  = N " : " Default = 1   Option  = Y ",
                 c.c1, c.c2);

    if (maintenance_screen) {
        clear_log_message(st);
    } else {
        show_log_message(st, kMsgSetPrinter);
    }

    auto legend = [&](int row, int col, std::string_view key, std::string_view text) {
        con.print_at(row, col, key, c.c1, c.c2);
        con.print_at(row, col + static_cast<int>(key.size()), text, c.c4, c.c5);
    };
    legend(23, 2, "ALT F", " Form Feed   ");
    legend(23, 19, "ENTER", " Process Activity Log");
    legend(25, 2, "ALT L", " Line Feed");
    if (maintenance_screen) {
        legend(25, 19, "ESC  ", " Exit");
    } else {
        legend(25, 19, "F01  ", " Interrupt Processing");
    }

    con.print_at(21, kFieldCol, "  Wildcard Filters (ALL Records)  ", c.message_fg, c.message_bg);
    con.print_at(22, kFieldCol, blanks(34), c.c1, c.c2);
    con.print_at(23, kFieldCol, " **************  Identified       ", c.c1, c.c2);
    con.print_at(24, kFieldCol, " XXXXXXXXXXXXXX  Non Identified   ", c.c1, c.c2);

    if (maintenance_screen) {
        show_delete_warning(st);
        error_tone(rt);
    }
}

void run_filter_screen(ActivityLogState& st, FilterScreen screen) {
    FilterFields fields = blank_filter_fields();
    if (screen == FilterScreen::kMaintenance) {
        fields[kModeField] = "D";
        fields[kDetailField] = "Y";
        fields[kNameSummaryField] = "N";
        fields[kIdSummaryField] = "N";
    } else {
        fields[kModeField] = "S";
    }
    draw_filter_screen(st, screen, fields);
    if (screen == FilterScreen::kMaintenance) {
        maintenance(st, fields);
    } else {
        reports(st, fields, screen == FilterScreen::kBilling);
    }
}

}  // namespace vk::activitylog
