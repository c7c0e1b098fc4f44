/*
 * Asks for a password on a screen of its own and compares what is typed with the expected text.
 * ask_password paints the screen and then hands control to run_form, which calls back into
 * PromptHooks for the keys and for the text of the entry. The hooks edit the entry, cover it with
 * the mask, and end the form on Esc or on a matching Enter. The outcome stays in the hooks'
 * result, which ask_password reads once run_form has returned.
 */
#include "framework/password_prompt.h"

#include "framework/form.h"
#include "framework/passwords.h"
#include "framework/screen.h"
#include "framework/text.h"

namespace vk {

namespace {

constexpr int kEntryRow = 3;
constexpr int kEntryCol = 40;
constexpr int kAreaCol = 49;
// Exactly 31 characters, the width of the area beside the entry, so it covers whatever stood there
// completely.
constexpr std::string_view kPasswordError = "        Password Error         ";
constexpr std::string_view kLegend =
    "              Depress Enter Key to Continue or Escape Key to Exit               ";

// The area beside the entry: 31 characters of "Message Line" from its 12th character.
void restore_area(Runtime& rt) {
    show_message(rt, kMessageLine, {.row = kEntryRow, .col = kAreaCol, .first = 12, .count = 31},
                 false);
}

void paint_prompt(Runtime& rt, std::string_view title80, std::string_view label) {
    Console& con = rt.console;
    const ColorSet& c = rt.colors;
    con.color(c.c4, c.c5);
    con.cls();
    draw_title(rt, title80);
    con.print_at(25, 1, kLegend, c.c1, c.c2);
    // The label part fills columns 2 to 36 and " = " columns 37 to 39, so the entry starts at 40.
    // With "System Password" that is 15 characters, a blank and 19 of the 25 dots; the rest are
    // cut off.
    con.print_at(kEntryRow, 2, fit(std::string(label) + " " + std::string(25, '.'), 35) + " = ",
                 c.c4, c.c5);
    con.print_at(kEntryRow, kEntryCol, blanks(8), c.message_fg, c.message_bg);
    restore_area(rt);
}

class PromptHooks final : public FormHooks {
  public:
    PromptHooks(Runtime& rt, std::string expected) : rt_(rt), expected_(std::move(expected)) {}

    PromptResult result = PromptResult::kEscaped;

    std::string& value(int) override { return entry_; }

    KeyOutcome program_key(Form& form) override {
        const Key k = form.key;
        if (k.is_char(ascii::kEsc)) {
            entry_ = blanks(8);
            form.insert_mode = false;
            result = PromptResult::kEscaped;
            return KeyOutcome::kEndForm;
        }
        if (k.is_char(ascii::kEnter)) {
            // expected_ was brought to 8 positions in ask_password, so both sides have the same
            // length and trailing blanks make no difference.
            if (fit(entry_, 8) == expected_) {
                entry_ = blanks(8);
                form.insert_mode = false;
                result = PromptResult::kPassed;
                return KeyOutcome::kEndForm;
            }
            show_message(rt_, kPasswordError,
                         {.row = kEntryRow, .col = kAreaCol, .first = 1, .count = 31}, true);
            error_tone(rt_);
            // The form goes on with the entry as typed, so the user can correct it instead of
            // starting again.
            return KeyOutcome::kTaken;
        }
        if (k.is_scan(scan::kUp) || k.is_scan(scan::kDown)) {
            // Returning here skips restore_area, so a pending "Password Error" stays in view after
            // a refused key.
            form.key_refused = true;
            return KeyOutcome::kTaken;
        }
        edit_key(form);
        // Must follow edit_key, which has just drawn the typed text in the entry.
        draw_masked(form);
        if (!form.key_refused) restore_area(rt_);
        return KeyOutcome::kTaken;
    }

    bool accept_char(Form& form, int, int, char ch) override {
        free_text_type(form, ch);
        return true;
    }

    // Only what could be stored can be typed, so that no entry is taken that no stored
    // password could ever match.
    bool allows_text(int, std::string_view text) override {
        return storable_password(text, rt_.machine.scrambler);
    }

  private:
    // The field editor draws the plain text; it is covered at once, before the screen is
    // shown, so only the mask ever reaches the display.
    void draw_masked(Form& form) {
        const ColorSet& c = rt_.colors;
        const std::string shown = masked(fit(entry_, 8));
        rt_.console.print_at(kEntryRow, kEntryCol, shown, c.message_fg, c.message_bg);
        if (form.insert_mode) {
            // Offset of the cursor within the entry: column 43 gives 3, the fourth character,
            // which is drawn again in swapped colours.
            const auto pos = static_cast<std::size_t>(form.cursor_col - kEntryCol);
            rt_.console.print_at(kEntryRow, form.cursor_col, shown.substr(pos, 1), c.message_bg,
                                 c.message_fg);
        }
        rt_.console.color(c.message_fg, c.message_bg);
    }

    Runtime& rt_;
    std::string expected_;
    std::string entry_ = blanks(8);
};

}  // namespace

std::string masked(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch != ' ') ch = '*';
    }
    return out;
}

PromptResult ask_password(Runtime& rt, std::string_view title80, std::string_view label,
                          std::string_view expected) {
    paint_prompt(rt, title80, label);
    // Built once and kept, since the field's place and width are constants.
    static const FieldTable kEntry({{kEntryRow, kEntryCol, 8}});
    PromptHooks hooks(rt, fit(expected, 8));
    Form form(rt, kEntry, hooks, 1, 1);
    form.current_field = 1;
    run_form(form);
    return hooks.result;
}

}  // namespace vk
