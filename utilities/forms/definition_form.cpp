#include "utilities/forms/definition_form.h"

#include "framework/activities.h"
#include "framework/files/passwords.h"
#include "framework/password_prompt.h"
#include "framework/screen.h"
#include "framework/text.h"
#include "utilities/form_exit.h"
#include "utilities/forms/config_form.h"
#include "utilities/forms/make_batch.h"
#include "utilities/forms/previews.h"
#include "utilities/message_area.h"

namespace vk::utilities {

namespace {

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
    bool upper_case(int f) override { return capitals_in(f); }
    bool accept_char(Form& form, int f, int, char ch) override;
    // A password is typed only as far as its file can keep it: a character the machine's
    // key would scramble into a line end or an end-of-file mark is refused.
    bool allows_text(int f, std::string_view text) override {
        return f != field::kPassword || storable_password(text, df_.st.rt.machine.scrambler);
    }
    bool allows_edit_keys(int f) override {
        // The code fields hold one character: Home, End, Ins and Del are for the texts. In
        // a text that may not be changed Home still moves the cursor; the form's own keys
        // refuse Del and Ins there, and End for the built-in activities.
        return f != field::kMainCode && f != field::kSubMenu && f != field::kSubCode;
    }
    void text_changed(Form& form, int f) override;
    KeyResult form_key(Form& form) override;
    void before_key(Form& form) override;
    bool cursor_shown(const Form& form) override {
        return !df_.view_open && !(df_.preview_open && form.current_field > field::kMainName);
    }
    void key_arrived(Form& form) override {
        (void)form;
        password_before_ = field_ref(df_, field::kPassword);
    }
    void after_key(Form& form) override {
        // The field editor draws what it edits in plain text; a password is covered again
        // before the screen is shown.
        if (form.current_field == field::kPassword && !df_.preview_open && !df_.view_open)
            show_password_masked(&form);
    }
    MessageRestore message_restore() const override { return MessageRestore::kAfterEdit; }
    void restore_message(Form&) override { restore_message_area(df_); }

  private:
    // Whether a field's value may be changed at all now: the built-in activities, the
    // entry chosen, the mode and the password rules decide.
    bool editable(int f) const;
    // Field 9 as shown while the cursor is on it: one "*" per character, the one under the
    // cursor reversed in insert mode.
    void show_password_masked(const Form* form = nullptr);
    // After any change of field 9: the password file is to be written, and W1's password
    // is the system password, changed at once.
    void password_edited();

    void after_main_code();
    void after_sub_menu();
    void after_sub_code();
    void common_step();

    // The keys of the form, of the sub menu view and of the main menu preview.
    KeyResult view_key(Form& form);
    KeyResult preview_key(Form& form);
    KeyResult make_batch(Form& form);
    KeyResult open_preview(Form& form);
    KeyResult open_view(Form& form);
    KeyResult leave(Form& form);
    KeyResult next_field(Form& form);
    KeyResult previous_field(Form& form);
    KeyResult text_edit(Form& form);
    KeyResult end_key(Form& form);
    KeyResult view_marker_down(Form& form);
    KeyResult view_marker_up(Form& form);
    KeyResult view_move_down(Form& form);
    KeyResult view_move_up(Form& form);
    KeyResult view_close(Form& form);
    KeyResult view_refused(Form& form);

    KeyResult block(int message);
    KeyResult go_to(Form& form, int f);

    DefinitionForm& df_;
    std::string password_before_;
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

void DefinitionHooks::text_changed(Form&, int f) {
    // Backspace and Del change a password as typing does.
    if (f == field::kPassword && field_ref(df_, f) != password_before_) password_edited();
}

// The Caps Lock indicator of the activity definition form. The terminal cannot report
// Caps Lock, so it shows off; it is drawn when the form opens and after every window.
void DefinitionHooks::before_key(Form&) {
    Runtime& rt = df_.st.rt;
    rt.console.color(rt.colors.message_fg, rt.colors.message_bg);
    if (!df_.activity_definition() || !df_.caps_redraw) return;
    const ColorSet& c = rt.colors;
    rt.console.print_at(1, 1, blanks(5), c.c1, c.c2);
    df_.caps_redraw = false;
}

KeyResult DefinitionHooks::form_key(Form& form) {
    using H = DefinitionHooks;
    static constexpr KeyBinding<H> kKeys[] = {
        {Key::extended(scan::kF1), &H::make_batch},
        {Key::extended(scan::kF5), &H::open_preview},
        {Key::extended(scan::kF6), &H::open_view},
        {Key::character(ascii::kEsc), &H::leave},
        {Key::character(ascii::kEnter), &H::next_field},
        {Key::extended(scan::kDown), &H::next_field},
        {Key::extended(scan::kUp), &H::previous_field},
        {Key::character(ascii::kBackspace), &H::text_edit},
        {Key::extended(scan::kDel), &H::text_edit},
        {Key::extended(scan::kIns), &H::text_edit},
        {Key::extended(scan::kEnd), &H::end_key},
    };
    if (df_.activity_definition() && df_.view_open) return view_key(form);
    if (df_.activity_definition() && df_.preview_open) return preview_key(form);
    return dispatch_key(kKeys, *this, form);
}

// Every key the view does not know is ignored while it is open.
KeyResult DefinitionHooks::view_key(Form& form) {
    using H = DefinitionHooks;
    static constexpr KeyBinding<H> kViewKeys[] = {
        {Key::extended(scan::kPgDn), &H::view_marker_down},
        {Key::extended(scan::kPgUp), &H::view_marker_up},
        {Key::extended(scan::kCtrlPgDn), &H::view_move_down},
        {Key::extended(scan::kCtrlPgUp), &H::view_move_up},
        {Key::character(ascii::kEnter), &H::view_close},
        {Key::character(ascii::kEsc), &H::view_close},
        {Key::extended(scan::kF6), &H::view_close},
        {Key::extended(scan::kF5), &H::view_refused},
    };
    return dispatch_key(kViewKeys, *this, form, KeyResult::kAccepted);
}

// Any key closes the preview; on the main code a letter is typed into it as well.
KeyResult DefinitionHooks::preview_key(Form& form) {
    close_main_preview(df_);
    const Key up = upper(form.key);
    const bool letter = !up.is_extended() && up.ch >= 'A' && up.ch <= 'X';
    if (form.current_field != field::kMainCode || !letter) return KeyResult::kAccepted;
    form.key = up;
    return KeyResult::kToEditor;
}

KeyResult DefinitionHooks::make_batch(Form&) {
    if (!df_.activity_definition()) return KeyResult::kToEditor;
    make_batch_file(df_);
    return KeyResult::kAccepted;
}

KeyResult DefinitionHooks::open_preview(Form&) {
    if (!df_.activity_definition()) return KeyResult::kToEditor;
    open_main_preview(df_);
    return KeyResult::kAccepted;
}

KeyResult DefinitionHooks::open_view(Form&) {
    if (!df_.activity_definition()) return KeyResult::kToEditor;
    return open_sub_view(df_) ? KeyResult::kAccepted : KeyResult::kRefused;
}

KeyResult DefinitionHooks::view_marker_down(Form&) {
    move_marker(df_, 1);
    return KeyResult::kAccepted;
}

KeyResult DefinitionHooks::view_marker_up(Form&) {
    move_marker(df_, -1);
    return KeyResult::kAccepted;
}

KeyResult DefinitionHooks::view_move_down(Form&) {
    if (move_sub_activity(df_, 1) == SubActivityMove::kRefused) return KeyResult::kRefused;
    return KeyResult::kAccepted;
}

KeyResult DefinitionHooks::view_move_up(Form&) {
    if (move_sub_activity(df_, -1) == SubActivityMove::kRefused) return KeyResult::kRefused;
    return KeyResult::kAccepted;
}

// The view closes on the sub activity its marker stands on, typed into the sub code.
KeyResult DefinitionHooks::view_close(Form& form) {
    const char digit = close_sub_view(df_);
    form.go_to_field(field::kSubCode);
    form.key = Key::character(static_cast<std::uint8_t>(digit));
    return editor_key(form);
}

KeyResult DefinitionHooks::view_refused(Form&) {
    return KeyResult::kRefused;
}

KeyResult DefinitionHooks::leave(Form& form) {
    if (form.insert_mode) end_insert_mode(form);
    if (leave_form(df_.st, exit_kind(df_.mode))) return KeyResult::kLeave;
    return KeyResult::kAccepted;
}

// Backspace, Del and Ins change the text: not in a text that may not be changed.
KeyResult DefinitionHooks::text_edit(Form& form) {
    if (!editable(form.current_field)) return KeyResult::kRefused;
    return KeyResult::kToEditor;
}

KeyResult DefinitionHooks::end_key(Form&) {
    if (df_.activity_definition() && df_.builtin()) return KeyResult::kRefused;
    return KeyResult::kToEditor;
}

KeyResult DefinitionHooks::block(int message) {
    show_form_message(df_.st, message, true);
    return KeyResult::kRefused;
}

KeyResult DefinitionHooks::go_to(Form& form, int f) {
    form.go_to_field(f);
    click(df_.st.rt);
    UtilitiesState& st = df_.st;
    if (f == field::kPassword && st.password_maintenance && !is_blank(st.setup.system_password)) {
        show_password_masked();
    }
    return KeyResult::kAccepted;
}

KeyResult DefinitionHooks::next_field(Form& form) {
    const int f = form.current_field;
    UtilitiesState& st = df_.st;
    if (df_.mode == FormMode::kFirstRun || f == field::kPassword) return KeyResult::kRefused;
    const std::string value = field_ref(df_, f);
    const bool refused = (f == field::kMainCode && df_.activity == 0) ||
                         ((f == field::kMainName || f == field::kSubCode) && is_blank(value)) ||
                         (f == field::kSubMenu && value != "Y" && value != "N");
    if (refused) return KeyResult::kRefused;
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
    return go_to(form, target);
}

KeyResult DefinitionHooks::previous_field(Form& form) {
    const int f = form.current_field;
    if (df_.mode == FormMode::kFirstRun || f == field::kSystemName ||
        (df_.configuration() && f == field::kDrivePath)) {
        return KeyResult::kRefused;
    }
    int target = f - 1;
    if (f == field::kDrivePath && (sub_menu_flag(df_) == "N" || df_.sub_code == "0")) {
        target = field::kSubCode;
    }
    if (f == field::kPassword) {
        if (df_.configuration()) target = field::kDrivePath;
        show_field(df_, field::kPassword, "");
    }
    return go_to(form, target);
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
    DefinitionHooks hooks(df);
    Form form(st.rt, utilities_fields(), hooks, field::kSystemName, field::kPassword);
    form.current_field = first;
    run_form(form);
    // Whatever a window held is given back before the form goes.
    if (df.preview_open) close_main_preview(df);
    if (df.view_open) close_sub_view(df);
}

}  // namespace vk::utilities
