/*
 * Shows a question and reads keys in a loop until one settles it.
 */
#include "framework/yes_no.h"

#include "framework/menu.h"
#include "framework/screen.h"

namespace vk {

bool ask_yes_no(Runtime& rt, const MessageWindow& window, std::string_view question52,
                AnswerWait wait) {
    // Drawn once here; the menu wait draws it again on each pass.
    if (wait == AnswerWait::kAtCursor) show_message(rt, question52, window, true);
    for (;;) {
        Key k{};
        if (wait == AnswerWait::kAtCursor) {
            prompt_tone(rt);
            // Capitals first, so y and n match the tests below.
            k = upper(wait_key(rt));
        } else {
            show_message(rt, question52, window, true);
            k = read_menu_key(rt);
        }
        if (k.is_char('Y')) return true;
        if (k.is_char('N') || k.is_char(ascii::kEsc)) return false;
    }
}

}  // namespace vk
