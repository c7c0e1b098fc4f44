/*
 * Runs a prompt with a single entry whose rules are supplied by the caller. run_prompt paints the
 * screen and starts the form; PromptHooks holds the entry text and passes each decision about it
 * to the PromptEntry: which characters and texts may stand in it, and whether Enter takes it. A
 * refusal shows the owner's message and the form goes on, while acceptance or Esc ends it. The
 * typed text is not returned, so an owner that needs it must keep it from refusal.
 */
#include "framework/prompt_screen.h"

#include "framework/form.h"
#include "framework/screen.h"
#include "framework/text.h"

namespace vk {

namespace {

constexpr int kEntryRow = 3;
constexpr int kEntryCol = 40;

void paint_prompt(Runtime& rt, const PromptScreen& screen) {
    Console& con = rt.console;
    const ColorSet& c = rt.colors;
    con.color(c.c4, c.c5);
    con.cls();
    draw_title(rt, screen.title80);
    con.print_at(25, 1, kPromptLegend, c.c1, c.c2);
    con.print_at(kEntryRow, 2,
                 fit(std::string(screen.label) + " " + std::string(25, '.'), 35) + " = ", c.c4,
                 c.c5);
    // The entry ends at column 39 + entry_width, 47 for the default of 8, so screen.window has to
    // start beyond that or the two overwrite each other.
    con.print_at(kEntryRow, kEntryCol, blanks(screen.entry_width), c.message_fg, c.message_bg);
    show_message(rt, kMessageLine, screen.window, false);
}

class PromptHooks final : public FormHooks {
  public:
    PromptHooks(Runtime& rt, const PromptScreen& screen, PromptEntry& entry)
        : rt_(rt), screen_(screen), owner_(entry), entry_(blanks(screen.entry_width)) {}

    // Stays false unless enter accepts the entry, so leaving by Esc needs no step of its own.
    bool taken = false;

    std::string& value(int) override { return entry_; }

    KeyResult form_key(Form& form) override {
        static constexpr KeyBinding<PromptHooks> kKeys[] = {
            {Key::character(ascii::kEsc), &PromptHooks::escape},
            // A refused entry is asked for again as it stands, insert mode included.
            {Key::character(ascii::kEnter), &PromptHooks::enter, InsertRule::kKept},
            {Key::extended(scan::kUp), &PromptHooks::refuse},
            {Key::extended(scan::kDown), &PromptHooks::refuse},
        };
        return dispatch_key(kKeys, *this, form);
    }

    bool accept_char(Form& form, int, int, char ch) override {
        // The owner is asked before the character is typed, so a rejected one leaves the entry
        // unchanged.
        if (!owner_.accepts(ch)) return false;
        free_text_type(form, ch);
        return true;
    }

    bool allows_text(int, std::string_view text) override { return owner_.allows_text(text); }

    // The field editor draws the plain text; a masked entry is covered at once, before
    // the screen is shown, so only the mask ever reaches the display.
    void after_key(Form& form) override {
        if (!screen_.masked) return;
        const ColorSet& c = rt_.colors;
        const std::string shown = masked(fit(entry_, screen_.entry_width));
        rt_.console.print_at(kEntryRow, kEntryCol, shown, c.message_fg, c.message_bg);
        if (form.insert_mode) {
            // Offset of the cursor in the entry: column 42 gives 2. It fits the mask as well,
            // because masked keeps the length of the text.
            const auto pos = static_cast<std::size_t>(form.cursor_col - kEntryCol);
            rt_.console.print_at(kEntryRow, form.cursor_col, shown.substr(pos, 1), c.message_bg,
                                 c.message_fg);
        }
        rt_.console.color(c.message_fg, c.message_bg);
    }

    // Tells the form when to call restore_message, which replaces a refusal message with the
    // message line again.
    MessageRestore message_restore() const override { return MessageRestore::kAfterEveryEditorKey; }
    void restore_message(Form&) override {
        show_message(rt_, kMessageLine, screen_.window, false);
    }

    void wipe() { entry_ = blanks(screen_.entry_width); }

  private:
    KeyResult escape(Form&) { return KeyResult::kLeave; }

    KeyResult enter(Form&) {
        // The owner gets the entry at its full width: "AB" in an entry of 8 arrives with six
        // blanks after it. An empty result means it is taken.
        const auto refused = owner_.refusal(fit(entry_, screen_.entry_width));
        if (!refused) {
            taken = true;
            return KeyResult::kLeave;
        }
        show_message(rt_, *refused, screen_.window, true);
        error_tone(rt_);
        return KeyResult::kAccepted;
    }

    KeyResult refuse(Form&) { return KeyResult::kRefused; }

    Runtime& rt_;
    // Held by reference, like the owner, so both must outlive the hooks; run_prompt ensures this
    // by keeping the hooks local.
    const PromptScreen& screen_;
    PromptEntry& owner_;
    std::string entry_;
};

}  // namespace

std::string masked(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch != ' ') ch = '*';
    }
    return out;
}

bool run_prompt(Runtime& rt, const PromptScreen& screen, PromptEntry& entry) {
    paint_prompt(rt, screen);
    // Built on each call, since the entry's width differs from screen to screen.
    const FieldTable table({{kEntryRow, kEntryCol, screen.entry_width}});
    PromptHooks hooks(rt, screen, entry);
    Form form(rt, table, hooks, 1, 1);
    form.current_field = 1;
    run_form(form);
    // Done after the form has ended, so it covers Enter and Esc alike; taken is a separate flag
    // and survives it.
    hooks.wipe();
    return hooks.taken;
}

}  // namespace vk
