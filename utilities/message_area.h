#pragma once
// The message area of the utilities forms: row 21 from column 40, the 40 characters that
// start at the 7th of a 52-character message.
#include <string_view>

#include "framework/yes_no.h"
#include "utilities/state.h"

namespace vk::utilities {

inline constexpr int kMessageRow = 21;
inline constexpr int kMessageCol = 40;
inline constexpr MessageWindow kFormMessageWindow{kMessageRow, kMessageCol, 7, 40};

// Message n of the program's table, blinking or steady, in the message colours.
void show_form_message(UtilitiesState& st, int n, bool blink);
// Message 0, steady: "Message Line".
void clear_form_message(UtilitiesState& st);

}  // namespace vk::utilities
