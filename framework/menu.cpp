/*
 * Draws the parts menu screens have in common and reads their keys, taking colours from the
 * runtime and rows from menu_item_row.
 */
#include "framework/menu.h"

#include <string>

#include "framework/screen.h"

namespace vk {

Key read_menu_key(Runtime& rt, bool prompt) {
    if (prompt) prompt_tone(rt);
    rt.console.locate(1, 1);
    rt.console.show_cursor(false);
    return upper(wait_key(rt));
}

void draw_menu_number(Runtime& rt, int n) {
    rt.console.print_at(menu_item_row(n), kMenuNumberCol, " " + std::to_string(n) + " ",
                        rt.colors.c3, rt.colors.c5);
}

// Numbers beyond the end of names appear alone, and names beyond numbers are not drawn: 8 with
// five names leaves 6 to 8 bare.
void draw_numbered_items(Runtime& rt, int numbers, std::span<const std::string_view> names) {
    for (int n = 1; n <= numbers; ++n) {
        draw_menu_number(rt, n);
        if (n <= static_cast<int>(names.size())) {
            rt.console.print_at(menu_item_row(n), kMenuNameCol,
                                " " + std::string(names[static_cast<std::size_t>(n - 1)]),
                                rt.colors.c4, rt.colors.c5);
        }
    }
}

void draw_key_legend(Runtime& rt, const KeyLegend& legend) {
    rt.console.print_at(legend.row, legend.col, legend.key, rt.colors.c1, rt.colors.c2);
    // The meaning starts where the key's text ends: "F08" at column 3 puts it at column 6.
    rt.console.print_at(legend.row, legend.col + static_cast<int>(legend.key.size()),
                        legend.meaning, rt.colors.c4, rt.colors.c5);
}

}  // namespace vk
