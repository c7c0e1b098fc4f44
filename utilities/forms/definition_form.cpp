#include "utilities/forms/definition_form.h"

#include "framework/activities.h"
#include "framework/password_prompt.h"
#include "framework/passwords.h"
#include "framework/screen.h"
#include "framework/text.h"
#include "utilities/form_exit.h"
#include "utilities/forms/config_form.h"
#include "utilities/forms/make_batch.h"
#include "utilities/forms/previews.h"
#include "utilities/message_area.h"

namespace vk::utilities {

namespace {

bool is_letter(const Key& k) {
    return !k.is_extended() && vk::is_letter(static_cast<char>(k.ch));
}

// Letters become capitals except in the system name, the two activity names and the
// command: a host program reads its arguments letter for letter ("ls -l" is not "ls -L"),
// so the command stands as typed.
bool capitals_in(int f) {
    return f != field::kSystemName && f != field::kMainName && f != field::kSubName &&
           f != field::kCommand;
}

FormKind exit_kind(FormMode mode) {
    switch (mode) {
        case FormMode::kFirstRun:
            return FormKind::kFirstRun;
        case FormMode::kConfiguration:
            return FormKind::kConfiguration;
        case FormMode::kActivityDefinition:
            break;
    }
    return FormKind::kActivityDefinition;
}

class DefinitionHooks final : public FormHooks {
  public:
    explicit DefinitionHooks(DefinitionForm& df) : df_(df) {}

    std::string& value(int f) override { return field_ref(df_, f); }
    KeyOutcome program_key(Form&) override { return KeyOutcome::kNotTaken; }
    bool accept_char(Form& form, int f, int, char ch) override;
    // A password is typed only as far as its file can keep it: a character the machine's
    // key would scramble into a line end or an end-of-file mark is refused.
    bool allows_text(int f, std::string_view text) override {
        return f != field::kPassword || storable_password(text, df_.st.rt.machine.scrambler);
    }
    bool allows_edit_keys(int f) override {
        // The code fields hold one character: Home, End, Ins and Del are for the texts. In
        // a text that may not be changed Home still moves the cursor; the form loop refuses
        // Del and Ins there, and End for the built-in activities.
        return f != field::kMainCode && f != field::kSubMenu && f != field::kSubCode;
    }

    // Whether a field's value may be changed at all now: the built-in activities, the
    // entry chosen, the mode and the password rules decide.
    bool editable(int f) const;
    // Field 9 as shown while the cursor is on it: one "*" per character, the one under the
    // cursor reversed in insert mode.
    void show_password_masked(const Form* form = nullptr);
    // After any change of field 9: the password file is to be written, and W1's password
    // is the system password, changed at once.
    void password_edited();

  private:
    void after_main_code();
    void after_sub_menu();
    void after_sub_code();
    void common_step();

    DefinitionForm& df_;
};

bool DefinitionHooks::editable(int f) const {
    const DefinitionForm& df = df_;
    const UtilitiesState& st = df.st;
    if (df.mode == FormMode::kFirstRun) return f == field::kDrivePath;
    if (f == field::kSystemName || f == field::kMainCode) return true;
    if (df.activity == 0) return false;
    if (df.activity == kActivityWNumber) {
        const bool drive_path_here = f == field::kDrivePath && df.configuration();
        if (f != field::kSubCode && f != field::kPassword && !drive_path_here) return false;
    }
    if (df.activity == kActivityXNumber && f != field::kSubCode && f != field::kPassword) {
        return false;
    }
    switch (f) {
        case field::kSubName:
            return df.entry != 0;
        case field::kCommand:
            return !df.configuration();
        case field::kPassword:
            if (!st.password_maintenance) return false;
            if (df.activity == kActivityWNumber && df.entry == 3) return false;
            return df.w1() || password_active(st.setup.system_password);
        default:
            return true;
    }
}

void DefinitionHooks::show_password_masked(const Form* form) {
    const std::string shown = masked(fit(field_ref(df_, field::kPassword), 8));
    show_field(df_, field::kPassword, shown);
    if (form && form->insert_mode && form->current_field == field::kPassword) {
        const ColorSet& c = df_.st.rt.colors;
        const auto pos = static_cast<std::size_t>(form->cursor_col - form->first_col());
        df_.st.rt.console.print_at(form->row, form->cursor_col, shown.substr(pos, 1), c.message_bg,
                                   c.message_fg);
    }
}

void DefinitionHooks::password_edited() {
    UtilitiesState& st = df_.st;
    st.passwords_must_be_written = true;
    if (df_.w1()) {
        st.setup.system_password = fit(field_ref(df_, field::kPassword), 8);
        st.passwords[static_cast<std::size_t>(password_index(kActivityWNumber, 1))] =
            st.setup.system_password;
    }
}

void DefinitionHooks::common_step() {
    show_field(df_, field::kSubName, "");
    const bool single = sub_menu_flag(df_) == "N";
    show_field(df_, field::kDrivePath, single ? field_ref(df_, field::kDrivePath) : "");
    show_field(df_, field::kCommand, single ? field_ref(df_, field::kCommand) : "");
    show_field(df_, field::kPassword, "");
}

void DefinitionHooks::after_main_code() {
    show_field(df_, field::kMainName, fit(field_ref(df_, field::kMainName), 21));
    show_field(df_, field::kSubMenu, sub_menu_flag(df_));
    df_.sub_code = sub_menu_flag(df_) == "N" ? "0" : " ";
    show_field(df_, field::kSubCode, df_.sub_code);
    common_step();
}

void DefinitionHooks::after_sub_menu() {
    df_.sub_code = sub_menu_flag(df_) == "N" ? "0" : " ";
    select_entry(df_, 0);
    show_field(df_, field::kSubCode, df_.sub_code);
    common_step();
}

void DefinitionHooks::after_sub_code() {
    show_field(df_, field::kSubName, df_.entry == 0 ? "" : field_ref(df_, field::kSubName));
    show_field(df_, field::kDrivePath, field_ref(df_, field::kDrivePath));
    show_field(df_, field::kCommand, field_ref(df_, field::kCommand));
    show_field(df_, field::kPassword, "");
}

bool DefinitionHooks::accept_char(Form& form, int f, int, char ch) {
    if (!editable(f)) return false;
    switch (f) {
        case field::kMainCode:
            if (ch < 'A' || ch > 'X') return false;
            df_.main_code = std::string(1, ch);
            select_activity(df_, ch - 'A' + 1);
            show_field(df_, f, df_.main_code);
            after_main_code();
            break;
        case field::kSubMenu:
            if (ch != 'Y' && ch != 'N') return false;
            field_ref(df_, f) = std::string(1, ch);
            show_field(df_, f, field_ref(df_, f));
            after_sub_menu();
            break;
        case field::kSubCode:
            if (ch < '0' || ch > '8' || (sub_menu_flag(df_) == "N" && ch != '0')) return false;
            df_.sub_code = std::string(1, ch);
            select_entry(df_, ch - '0');
            show_field(df_, f, df_.sub_code);
            after_sub_code();
            break;
        case field::kPassword:
            free_text_type(form, ch, false);
            password_edited();
            show_password_masked(&form);
            break;
        default:
            free_text_type(form, ch, false);
            break;
    }
    click(df_.st.rt);
    return true;
}

// The form loop: one pass per key.
class DefinitionLoop {
  public:
    DefinitionLoop(DefinitionForm& df, int first_field)
        : df_(df),
          hooks_(df),
          form_(df.st.rt, utilities_fields(), hooks_, field::kSystemName, field::kPassword) {
        form_.current_field = first_field;
    }

    void run();

  private:
    enum class Pass { kNext, kEnd };
    Pass take_key();
    Pass field_key();
    void next_field();
    void previous_field();
    void go_to(int f);
    void block(int message);
    void type_into_sub_code(char digit);
    void refresh_caps();
    bool cursor_hidden() const {
        return df_.view_open || (df_.preview_open && form_.current_field > field::kMainName);
    }

    DefinitionForm& df_;
    DefinitionHooks hooks_;
    Form form_;
};

void DefinitionLoop::run() {
    Runtime& rt = df_.st.rt;
    form_.go_to_field(form_.current_field);
    bool tone = true;
    for (;;) {
        rt.console.color(rt.colors.message_fg, rt.colors.message_bg);
        if (tone) prompt_tone(rt);
        refresh_caps();
        form_.key_refused = false;
        rt.console.locate(form_.row, form_.cursor_col);
        rt.console.show_cursor(!cursor_hidden());
        Key k = wait_key(rt);
        if (is_letter(k) && capitals_in(form_.current_field)) k = upper(k);
        form_.key = k;
        if (take_key() == Pass::kEnd) return;
        // The field editor draws what it edits in plain text; a password is covered again
        // before the screen is shown.
        if (form_.current_field == field::kPassword && !df_.preview_open && !df_.view_open)
            hooks_.show_password_masked(&form_);
        tone = form_.key_refused;
    }
}

// The Caps Lock indicator of the activity definition form. The terminal cannot report
// Caps Lock, so it shows off; it is drawn when the form opens and after every window.
void DefinitionLoop::refresh_caps() {
    if (!df_.activity_definition() || !df_.caps_redraw) return;
    const ColorSet& c = df_.st.rt.colors;
    df_.st.rt.console.print_at(1, 1, blanks(5), c.c1, c.c2);
    df_.caps_redraw = false;
}

DefinitionLoop::Pass DefinitionLoop::take_key() {
    const Key k = form_.key;
    // Every extended key but Ins ends insert mode first, the form's own function keys too,
    // before a window saves the screen or the cursor leaves the field.
    const bool window_open = df_.view_open || df_.preview_open;
    if (form_.insert_mode && k.is_extended() && !k.is_scan(scan::kIns) && !window_open)
        end_insert_mode(form_);
    if (df_.activity_definition()) {
        if (df_.view_open) {
            if (k.is_scan(scan::kPgDn)) {
                move_marker(df_, 1);
            } else if (k.is_scan(scan::kPgUp)) {
                move_marker(df_, -1);
            } else if (k.is_scan(scan::kCtrlPgDn) || k.is_scan(scan::kCtrlPgUp)) {
                const int by = k.is_scan(scan::kCtrlPgDn) ? 1 : -1;
                if (move_sub_activity(df_, by) == SubActivityMove::kRefused)
                    form_.key_refused = true;
            } else if (k.is_char(ascii::kEnter) || k.is_char(ascii::kEsc) || k.is_scan(scan::kF6)) {
                const char digit = close_sub_view(df_);
                form_.go_to_field(field::kSubCode);
                type_into_sub_code(digit);
            } else if (k.is_scan(scan::kF5)) {
                form_.key_refused = true;
            }
            return Pass::kNext;  // every other key is ignored while the view is open
        }
        if (df_.preview_open) {
            close_main_preview(df_);
            const bool main_code = form_.current_field == field::kMainCode;
            const Key up = upper(k);
            if (!main_code || !is_letter(up) || up.ch > 'X') return Pass::kNext;
            form_.key = up;
            return field_key();
        }
        if (k.is_scan(scan::kF1)) {
            make_batch_file(df_);
            return Pass::kNext;
        }
        if (k.is_scan(scan::kF5)) {
            open_main_preview(df_);
            return Pass::kNext;
        }
        if (k.is_scan(scan::kF6)) {
            if (!open_sub_view(df_)) form_.key_refused = true;
            return Pass::kNext;
        }
    }
    if (k.is_char(ascii::kEsc)) {
        if (form_.insert_mode) end_insert_mode(form_);
        if (leave_form(df_.st, exit_kind(df_.mode))) return Pass::kEnd;
        return Pass::kNext;
    }
    return field_key();
}

DefinitionLoop::Pass DefinitionLoop::field_key() {
    const Key k = form_.key;
    const int f = form_.current_field;
    if (k.is_char(ascii::kEnter) || k.is_scan(scan::kDown)) {
        if (form_.insert_mode) end_insert_mode(form_);
        next_field();
        return Pass::kNext;
    }
    if (k.is_scan(scan::kUp)) {
        if (form_.insert_mode) end_insert_mode(form_);
        previous_field();
        return Pass::kNext;
    }
    const bool edit_key_of_text =
        k.is_char(ascii::kBackspace) || k.is_scan(scan::kDel) || k.is_scan(scan::kIns);
    if (edit_key_of_text && !hooks_.editable(f)) {
        form_.key_refused = true;
        return Pass::kNext;
    }
    if (k.is_scan(scan::kEnd) && df_.activity_definition() && df_.builtin()) {
        form_.key_refused = true;
        return Pass::kNext;
    }
    const bool was_inserting = form_.insert_mode;
    const std::string before = field_ref(df_, f);
    edit_key(form_);
    // Backspace and Del change a password as typing does.
    if (f == field::kPassword && field_ref(df_, f) != before &&
        (k.is_char(ascii::kBackspace) || k.is_scan(scan::kDel))) {
        hooks_.password_edited();
    }
    const bool changed = !k.is_extended() || k.is_scan(scan::kDel);
    if ((changed && !form_.key_refused) || was_inserting != form_.insert_mode) {
        restore_message_area(df_);
    }
    return Pass::kNext;
}

void DefinitionLoop::type_into_sub_code(char digit) {
    form_.key = Key::character(static_cast<std::uint8_t>(digit));
    edit_key(form_);
    if (!form_.key_refused) restore_message_area(df_);
}

void DefinitionLoop::block(int message) {
    show_form_message(df_.st, message, true);
    form_.key_refused = true;
}

void DefinitionLoop::go_to(int f) {
    form_.go_to_field(f);
    click(df_.st.rt);
    UtilitiesState& st = df_.st;
    if (f == field::kPassword && st.password_maintenance && !is_blank(st.setup.system_password)) {
        hooks_.show_password_masked();
    }
}

void DefinitionLoop::next_field() {
    const int f = form_.current_field;
    UtilitiesState& st = df_.st;
    if (df_.mode == FormMode::kFirstRun || f == field::kPassword) {
        form_.key_refused = true;
        return;
    }
    const std::string value = field_ref(df_, f);
    const bool refused = (f == field::kMainCode && df_.activity == 0) ||
                         ((f == field::kMainName || f == field::kSubCode) && is_blank(value)) ||
                         (f == field::kSubMenu && value != "Y" && value != "N");
    if (refused) {
        form_.key_refused = true;
        return;
    }
    int target = f + 1;
    if (f == field::kSubCode && (sub_menu_flag(df_) == "N" || df_.sub_code == "0")) {
        target = field::kDrivePath;
    }
    if (f == field::kDrivePath) {
        if (df_.configuration()) {
            if (!st.password_maintenance) return block(14);
            target = field::kPassword;
        } else if (df_.activity == kActivityWNumber && (df_.entry == 1 || df_.entry == 3)) {
            return block(st.password_maintenance ? 15 : 14);
        }
    }
    if (f == field::kCommand && df_.activity_definition() &&
        (!password_active(st.setup.system_password) || !st.password_maintenance)) {
        return block(st.password_maintenance ? 11 : 14);
    }
    go_to(target);
}

void DefinitionLoop::previous_field() {
    const int f = form_.current_field;
    if (df_.mode == FormMode::kFirstRun || f == field::kSystemName ||
        (df_.configuration() && f == field::kDrivePath)) {
        form_.key_refused = true;
        return;
    }
    int target = f - 1;
    if (f == field::kDrivePath && (sub_menu_flag(df_) == "N" || df_.sub_code == "0")) {
        target = field::kSubCode;
    }
    if (f == field::kPassword) {
        if (df_.configuration()) target = field::kDrivePath;
        show_field(df_, field::kPassword, "");
    }
    go_to(target);
}

}  // namespace

void run_definition_form(UtilitiesState& st, FormMode mode) {
    DefinitionForm df(st, mode);
    int first = field::kMainCode;
    if (df.configuration()) {
        df.main_code = "W";
        df.sub_code = "1";
        select_activity(df, kActivityWNumber);
        select_entry(df, 1);
        first = field::kDrivePath;
    }
    paint_definition_form(df);
    if (df.activity_definition()) open_main_preview(df);
    DefinitionLoop loop(df, first);
    loop.run();
    // Whatever a window held is given back before the form goes.
    if (df.preview_open) close_main_preview(df);
    if (df.view_open) close_sub_view(df);
}

}  // namespace vk::utilities
