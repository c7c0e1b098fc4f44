#pragma once
// The options screens as a form: the field hooks and the bound keys (ESC saves,
// PgUp and PgDn switch screens, Alt L feeds the printer's paper on screen 2).
#include <string>

#include "framework/form.h"
#include "options/state.h"

namespace vk::options {

class OptionFields final : public FormHooks {
  public:
    explicit OptionFields(OptionsState& s) : s_(s) {}

    // Field n edits option n.
    std::string& value(int field) override { return s_.setup.option(field); }
    KeyResult form_key(Form& form) override;
    bool accept_char(Form& form, int field, int col, char ch) override;
    void leave_field(Form& form, int field) override;
    void text_changed(Form& form, int field) override;
    // Only the default identification is free text.
    bool allows_edit_keys(int field) override { return field == 10; }

  private:
    KeyResult leave(Form& form);
    KeyResult switch_screen(Form& form);
    KeyResult feed_paper(Form& form);
    KeyResult step_back(Form& form);

    OptionsState& s_;
};

// Opens screen 1 or 2 from the menu and edits it until ESC has saved the options.
void edit_options_screen(OptionsState& s, int screen);

}  // namespace vk::options
