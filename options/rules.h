#pragma once
// What each option field accepts, what a typed character changes (the option itself and
// the options tied to it, the dimmer, the sound, the colours) and the colour rule that
// keeps text visible.
#include <string>
#include <string_view>

#include "framework/colors.h"
#include "framework/form.h"
#include "options/state.h"

namespace vk::options {

// Places a typed character (already in capitals) in an option field and carries out its
// effects; false when the field refuses it, leaving everything as it was.
bool type_option_char(OptionsState& s, Form& form, int field, int col, char ch);

// The field's text was changed by an editing key (Backspace, Del) rather than typed: the
// values worked out from it (colour, dimmer, line feed count, monitor) follow it.
void option_text_changed(OptionsState& s, Form& form, int field);

// The dimmer is tidied as the cursor leaves its field.
void leave_option_field(OptionsState& s, Form& form, int field);

// The dimmer option tidied: "N " below 1 minute, digit + blank below 10 minutes.
std::string tidy_dimmer(std::string_view value);
// The line feeds option tidied: digit + blank below 10.
std::string tidy_line_feeds(std::string_view value);

// True when the chosen colours would hide text: title on its own colour, or code or text
// on the background.
bool colours_clash(const ColorSet& c);

}  // namespace vk::options
