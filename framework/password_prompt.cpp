#include "framework/password_prompt.h"

#include "framework/files/passwords.h"
#include "framework/screen.h"
#include "framework/text.h"

namespace vk {

namespace {

// Beside the entry: 31 characters of the message from its 12th.
constexpr MessageWindow kPasswordWindow{3, 49, 12, 31};

class PasswordEntry final : public PromptEntry {
  public:
    PasswordEntry(Runtime& rt, std::string expected) : rt_(rt), expected_(std::move(expected)) {}

    // Only what could be stored can be typed, so that no entry is taken that no stored
    // password could ever match.
    bool allows_text(std::string_view text) override {
        return storable_password(text, rt_.machine.scrambler);
    }

    std::optional<std::string> refusal(std::string_view entry) override {
        if (entry == expected_) return std::nullopt;
        return message_text("Password Error");
    }

  private:
    Runtime& rt_;
    std::string expected_;
};

}  // namespace

PromptResult ask_password(Runtime& rt, std::string_view title80, std::string_view label,
                          std::string_view expected) {
    const PromptScreen screen{title80, label, 8, kPasswordWindow, true};
    PasswordEntry entry(rt, fit(expected, 8));
    return run_prompt(rt, screen, entry) ? PromptResult::kPassed : PromptResult::kEscaped;
}

}  // namespace vk
