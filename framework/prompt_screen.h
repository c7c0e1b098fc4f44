#pragma once
// The one-field prompt screen on which a password or an identification is asked.
#include <optional>
#include <string>
#include <string_view>

#include "framework/runtime.h"
#include "framework/yes_no.h"

namespace vk {

inline constexpr std::string_view kPromptLegend =
    "              Depress Enter Key to Continue or Escape Key to Exit               ";

struct PromptScreen {
    std::string_view title80;
    std::string_view label;  // row 3, dotted to column 36, " = " and the entry at column 40
    int entry_width = 8;
    MessageWindow window;  // beside the entry, "Message Line" while nothing is pending
    bool masked = false;   // the entry shown one "*" per character
};

// What the owner of a prompt decides about its entry.
class PromptEntry {
  public:
    virtual ~PromptEntry() = default;
    // Whether a typed character may stand in the entry.
    virtual bool accepts(char ch) {
        (void)ch;
        return true;
    }
    // Whether the entry may hold the text that typing or Del would leave in it.
    virtual bool allows_text(std::string_view text) {
        (void)text;
        return true;
    }
    // Enter on the entry (filled with blanks to its width): nothing when it is taken,
    // else the 52-character message that refuses it, shown with the error tone.
    virtual std::optional<std::string> refusal(std::string_view entry) = 0;
};

// Paints the screen and reads keys until Enter is taken (true) or Esc (false). Letters
// become capitals; Up and Down are refused. The entry is wiped before it returns.
bool run_prompt(Runtime& rt, const PromptScreen& screen, PromptEntry& entry);

// One "*" per non-blank character, blanks where the text has blanks.
std::string masked(std::string_view text);

}  // namespace vk
