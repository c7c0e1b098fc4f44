/*
 * Finds the identification for the log, from a one-field prompt or from the default.
 * identification_for applies the rules and calls ask_identification when the user has to be asked;
 * that paints the screen and runs a form whose keys go to IdentificationHooks, which leaves the
 * answer in result. Esc travels back through both functions as nullopt, distinct from an empty
 * answer.
 */
#include "mainmenu/identification.h"

#include "framework/form.h"
#include "framework/screen.h"
#include "mainmenu/tables.h"

namespace vk::mainmenu {

namespace {

constexpr int kEntryRow = 3;
constexpr int kEntryCol = 40;
// Beside the 14-position entry: 25 characters of the message from its 14th, which
// centres "Message Line" in them.
constexpr int kAreaCol = 56;
// Positions 14 to 38 of the message fill screen columns 56 to 80, up to the right edge.
constexpr int kAreaFirst = 14;
constexpr int kAreaCount = 25;

void show_area(Runtime& rt, std::string_view text52, bool blink) {
    show_message(rt, text52, {kEntryRow, kAreaCol, kAreaFirst, kAreaCount}, blink);
}

void paint(Runtime& rt, std::string_view title80) {
    Console& con = rt.console;
    const ColorSet& c = rt.colors;
    con.color(c.c4, c.c5);
    con.cls();
    draw_title(rt, title80);
    con.print_at(25, 1, kPromptLegend, c.c1, c.c2);
    // The label takes 35 positions from column 2 to 36 and " = " takes 37 to 39, so the entry
    // begins at column 40, which is kEntryCol. A change to one width must be matched in the other.
    con.print_at(kEntryRow, 2,
                 fit(std::string(kIdentificationLabel) + " " + std::string(25, '.'), 35) + " = ",
                 c.c4, c.c5);
    con.print_at(kEntryRow, kEntryCol, blanks(kIdentificationWidth), c.message_fg, c.message_bg);
    show_area(rt, kMessageLine, false);
}

// Holds the typed text while the form runs. result is set only by an accepted Enter, so an empty
// string means Enter on a blank entry and nullopt means Esc.
class IdentificationHooks final : public FormHooks {
  public:
    IdentificationHooks(Runtime& rt, bool required) : rt_(rt), required_(required) {}

    std::optional<std::string> result;

    std::string& value(int) override { return entry_; }

    KeyOutcome program_key(Form& form) override {
        const Key k = form.key;
        if (k.is_char(ascii::kEsc)) {
            result.reset();
            return KeyOutcome::kEndForm;
        }
        if (k.is_char(ascii::kEnter)) {
            // Blanks alone count as nothing typed. The result itself loses only its trailing
            // blanks; leading ones stay. A refused Enter keeps the form open.
            const std::string typed = trim(entry_);
            if (required_ && typed.empty()) {
                show_area(rt_, message_text(kIdentificationRequired), true);
                error_tone(rt_);
                return KeyOutcome::kTaken;
            }
            result = rtrim(entry_);
            return KeyOutcome::kEndForm;
        }
        // With a single field there is nowhere to move to.
        if (k.is_scan(scan::kUp) || k.is_scan(scan::kDown)) {
            form.key_refused = true;
            return KeyOutcome::kTaken;
        }
        edit_key(form);
        // An accepted key puts the normal message back over an earlier error; a refused key leaves
        // the error standing.
        if (!form.key_refused) show_area(rt_, kMessageLine, false);
        return KeyOutcome::kTaken;
    }

    bool accept_char(Form& form, int, int, char ch) override {
        // The log is read as comma-separated items: a comma would cut the line in two.
        if (ch == ',') return false;
        free_text_type(form, ch);
        return true;
    }

  private:
    Runtime& rt_;
    bool required_;
    // Starts as blanks over the full width; value gives the form a reference to it, so editing
    // happens in place.
    std::string entry_ = blanks(kIdentificationWidth);
};

}  // namespace

std::optional<std::string> ask_identification(Runtime& rt, std::string_view title80,
                                              bool required) {
    paint(rt, title80);
    // The same row, column and width as the area paint draws, so that typing lands on it.
    static const FieldTable kEntry({{kEntryRow, kEntryCol, kIdentificationWidth}});
    IdentificationHooks hooks(rt, required);
    Form form(rt, kEntry, hooks, 1, 1);
    form.current_field = 1;
    run_form(form);
    return hooks.result;
}

std::optional<std::string> identification_for(MainMenuState& st, const LogRules& rules,
                                              std::string_view title80) {
    // 'N' skips the prompt entirely. '2' makes the entry required, so the fallback to the default
    // below serves only the optional case.
    if (rules.identification == 'N') return rules.default_identification;
    const auto typed = ask_identification(st.rt, title80, rules.identification == '2');
    if (!typed) return std::nullopt;
    if (trim(*typed).empty()) return rules.default_identification;
    return typed;
}

}  // namespace vk::mainmenu
