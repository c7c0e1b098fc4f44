#include "options/screen_form.h"

#include "framework/printer.h"
#include "framework/screen.h"
#include "framework/setup_options.h"
#include "options/rules.h"
#include "options/saving.h"
#include "options/screens.h"

namespace vk::options {

namespace {

KeyOutcome refuse(Form& form) {
    form.key_refused = true;
    return KeyOutcome::kTaken;
}

void switch_screen(OptionsState& s, Form& form) {
    const int screen = s.screen_number == 1 ? 2 : 1;
    form.skip_prompt_once = true;
    click(s.rt);
    // The new screen is painted plain, so no character is left reversed.
    form.insert_mode = false;
    s.screen_number = screen;
    const ScreenFields range = screen_fields(screen);
    form.first_field = range.first;
    form.last_field = range.last;
    form.go_to_field(range.first);
    paint_screen(s, screen, Painting::kFull);
}

// Alt L advances the paper by the line feeds set in field 14, so the count can be
// tried on the printer while it is being chosen.
KeyOutcome feed_paper(OptionsState& s, Form& form) {
    feed_lines(s.rt, s.print, s.setup.line_feed_count);
    end_print_job(s.rt, s.print);
    if (s.print.printer_failed) return refuse(form);
    return KeyOutcome::kTaken;
}

// Backspace in the code colour only steps back to the first digit: erasing would leave a
// number the field's two-digit rule never makes.
KeyOutcome step_back(OptionsState& s, Form& form) {
    if (form.insert_mode) end_insert_mode(form);
    if (form.cursor_col <= form.first_col()) return refuse(form);
    --form.cursor_col;
    click(s.rt);
    return KeyOutcome::kTaken;
}

}  // namespace

KeyOutcome OptionFields::program_key(Form& form) {
    const Key k = form.key;
    if (k.is_char(ascii::kEsc)) {
        if (s_.colour_error) return refuse(form);
        save_options(s_);
        return KeyOutcome::kEndForm;
    }
    if (k.is_scan(scan::kPgUp) || k.is_scan(scan::kPgDn)) {
        if (s_.colour_error) return refuse(form);
        switch_screen(s_, form);
        return KeyOutcome::kTaken;
    }
    if (k.is_scan(scan::kAltL) && s_.screen_number == 2) return feed_paper(s_, form);
    if (k.is_char(ascii::kBackspace) && form.current_field == kCodeForeground)
        return step_back(s_, form);
    return KeyOutcome::kNotTaken;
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
