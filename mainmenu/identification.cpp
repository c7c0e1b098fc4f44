#include "mainmenu/identification.h"

#include "framework/prompt_screen.h"
#include "framework/screen.h"
#include "framework/text.h"
#include "mainmenu/tables.h"

namespace vk::mainmenu {

namespace {

// Beside the 14-position entry: 25 characters of the message from its 14th, which
// centres "Message Line" in them.
constexpr MessageWindow kIdentificationWindow{3, 56, 14, 25};

class IdentificationEntry final : public PromptEntry {
  public:
    explicit IdentificationEntry(bool required) : required_(required) {}

    std::optional<std::string> result;

    // The log is read as comma-separated items: a comma would cut the line in two.
    bool accepts(char ch) override { return ch != ','; }

    std::optional<std::string> refusal(std::string_view entry) override {
        if (required_ && trim(entry).empty()) return message_text(kIdentificationRequired);
        result = rtrim(entry);
        return std::nullopt;
    }

  private:
    bool required_;
};

}  // namespace

std::optional<std::string> ask_identification(Runtime& rt, std::string_view title80,
                                              bool required) {
    const PromptScreen screen{title80, kIdentificationLabel, kIdentificationWidth,
                              kIdentificationWindow, false};
    IdentificationEntry entry(required);
    if (!run_prompt(rt, screen, entry)) return std::nullopt;
    return entry.result;
}

std::optional<std::string> identification_for(MainMenuState& st, const LogRules& rules,
                                              std::string_view title80) {
    if (rules.identification == 'N') return rules.default_identification;
    const auto typed = ask_identification(st.rt, title80, rules.identification == '2');
    if (!typed) return std::nullopt;
    if (trim(*typed).empty()) return rules.default_identification;
    return typed;
}

}  // namespace vk::mainmenu
