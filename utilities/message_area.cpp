/*
 * Shows a table message in the forms' fixed window; clearing is showing message 0 there without
 * blinking.
 */
#include "utilities/message_area.h"

#include "framework/screen.h"
#include "utilities/tables.h"

namespace vk::utilities {

void show_form_message(UtilitiesState& st, int n, bool blink) {
    show_message(st.rt, message(n), kFormMessageWindow, blink);
}

void clear_form_message(UtilitiesState& st) {
    show_form_message(st, 0, false);
}

}  // namespace vk::utilities
