#include "options/screen_form.h"

#include "framework/printer.h"
#include "framework/screen.h"
#include "framework/setup_options.h"
#include "options/rules.h"
#include "options/saving.h"
#include "options/screens.h"

namespace vk::options {

KeyResult OptionFields::form_key(Form& form) {
    using O = OptionFields;
    static constexpr KeyBinding<O> kKeys[] = {
        {Key::character(ascii::kEsc), &O::leave},
        // Refused while the colours clash, the screen switch leaves insert mode as it is.
        {Key::extended(scan::kPgUp), &O::switch_screen, InsertRule::kKept},
        {Key::extended(scan::kPgDn), &O::switch_screen, InsertRule::kKept},
        {Key::extended(scan::kAltL), &O::feed_paper},
        {Key::character(ascii::kBackspace), &O::step_back},
    };
    return dispatch_key(kKeys, *this, form);
}

// Esc saves the options and PgUp or PgDn switch screens, only while the colours differ.
KeyResult OptionFields::leave(Form&) {
    if (s_.colour_error) return KeyResult::kRefused;
    save_options(s_);
    return KeyResult::kLeave;
}

KeyResult OptionFields::switch_screen(Form& form) {
    if (s_.colour_error) return KeyResult::kRefused;
    const int screen = s_.screen_number == 1 ? 2 : 1;
    click(s_.rt);
    // The new screen is painted plain, so no character is left reversed.
    form.insert_mode = false;
    s_.screen_number = screen;
    const ScreenFields range = screen_fields(screen);
    form.first_field = range.first;
    form.last_field = range.last;
    form.go_to_field(range.first);
    paint_screen(s_, screen, Painting::kFull);
    return KeyResult::kAccepted;
}

// Alt L on screen 2 advances the paper by the line feeds set in field 14, so the count
// can be tried on the printer while it is being chosen.
KeyResult OptionFields::feed_paper(Form&) {
    if (s_.screen_number != 2) return KeyResult::kToEditor;
    feed_lines(s_.rt, s_.print, s_.setup.line_feed_count);
    end_print_job(s_.rt, s_.print);
    return s_.print.printer_failed ? KeyResult::kRefused : KeyResult::kAccepted;
}

// Backspace in the code colour only steps back to the first digit: erasing would leave a
// number the field's two-digit rule never makes.
KeyResult OptionFields::step_back(Form& form) {
    if (form.current_field != kCodeForeground) return KeyResult::kToEditor;
    if (form.insert_mode) end_insert_mode(form);
    if (form.cursor_col <= form.first_col()) return KeyResult::kRefused;
    --form.cursor_col;
    click(s_.rt);
    return KeyResult::kAccepted;
}

bool OptionFields::accept_char(Form& form, int field, int col, char ch) {
    return type_option_char(s_, form, field, col, ch);
}

void OptionFields::text_changed(Form& form, int field) {
    option_text_changed(s_, form, field);
}

void OptionFields::leave_field(Form& form, int field) {
    leave_option_field(s_, form, field);
}

void edit_options_screen(OptionsState& s, int screen) {
    s.screen_number = screen;
    OptionFields hooks(s);
    const ScreenFields range = screen_fields(screen);
    Form form(s.rt, s.fields, hooks, range.first, range.last);
    form.current_field = range.first;
    paint_screen(s, screen, Painting::kFull);
    run_form(form);
}

}  // namespace vk::options
