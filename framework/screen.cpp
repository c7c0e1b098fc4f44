#include "framework/screen.h"

#include <algorithm>

namespace vk {

const std::string_view kMakersNotice = "(C) VANTORIK SYSTEMS  ";

std::string message_text(std::string_view phrase) {
    return centred(phrase, 52);
}

void draw_title(Runtime& rt, std::string_view title80) {
    rt.console.print_at(1, 1, fit(title80, kScreenCols), rt.colors.c1, rt.colors.c2);
}

void draw_frame(Runtime& rt) {
    Console& con = rt.console;
    con.color(rt.colors.c2, rt.colors.c5);
    for (int row = 2; row <= 24; ++row) {
        con.print_at(row, 1, "\xDD");
        con.print_at(row, 80, "\xDE");
    }
    std::string status =
        blanks(9) + "VANTORIK (TM)" + blanks(9) + "Enter Activity Code" + blanks(8);
    status += kMakersNotice;
    con.print_at(25, 1, status, rt.colors.c1, rt.colors.c2);
    con.print_at(25, 32, "Enter", rt.colors.c1 + 16, rt.colors.c2);
}

void draw_menu_screen(Runtime& rt, std::string_view title80) {
    rt.console.color(rt.colors.c4, rt.colors.c5);
    rt.console.cls();
    draw_title(rt, title80);
    draw_frame(rt);
}

void show_message(Runtime& rt, std::string_view text52, const MessageWindow& window, bool blink) {
    std::string part =
        fit(text52, 52).substr(static_cast<std::size_t>(std::max(window.first - 1, 0)));
    part = fit(part, window.count);
    rt.console.print_at(window.row, window.col, part, rt.colors.message_fg + (blink ? 16 : 0),
                        rt.colors.message_bg);
}

void save_screen(Runtime& rt, int row1, int col1, int row2, int col2) {
    std::size_t k = 0;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            if (k < rt.save_buffer.size()) rt.save_buffer[k++] = rt.machine.screen.cell(r, c);
        }
    }
}

void restore_screen(Runtime& rt, int row1, int col1, int row2, int col2) {
    std::size_t k = 0;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            if (k < rt.save_buffer.size()) {
                const Cell cell = rt.save_buffer[k++];
                rt.machine.screen.put(r, c, cell.ch, cell.attr);
            }
        }
    }
}

}  // namespace vk
