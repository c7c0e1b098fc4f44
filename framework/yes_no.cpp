#include "framework/yes_no.h"

#include "framework/menu.h"
#include "framework/screen.h"

namespace vk {

void show_in_window(Runtime& rt, const MessageWindow& window, std::string_view text52, bool blink) {
    show_message(rt, text52, window.row, window.col, window.first, window.count, blink);
}

bool ask_yes_no(Runtime& rt, const MessageWindow& window, std::string_view question52,
                AnswerWait wait) {
    if (wait == AnswerWait::kAtCursor) show_in_window(rt, window, question52, true);
    for (;;) {
        Key k{};
        if (wait == AnswerWait::kAtCursor) {
            prompt_tone(rt);
            k = upper(wait_key(rt));
        } else {
            show_in_window(rt, window, question52, true);
            k = read_menu_key(rt);
        }
        if (k.is_char('Y')) return true;
        if (k.is_char('N') || k.is_char(ascii::kEsc)) return false;
    }
}

}  // namespace vk
