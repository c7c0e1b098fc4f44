#pragma once
// What every menu screen of the shell shares: the key wait, the numbered items down the
// left side and the key legends under them.
#include <span>
#include <string_view>

#include "framework/runtime.h"
#include "platform/key.h"

namespace vk {

// The prompt tone (unless the caller has just sounded another), the cursor parked at
// row 1, column 1 and hidden, then the next key with letters as capitals.
Key read_menu_key(Runtime& rt, bool prompt = true);

// Item n of a menu sits on row 2n + 3; its number (blank, digit, blank) in C3 on C5 at
// column 3 and its name from column 6 in C4 on C5.
constexpr int menu_item_row(int n) {
    return 2 * n + 3;
}
inline constexpr int kMenuNumberCol = 3;
inline constexpr int kMenuNameCol = 6;
void draw_menu_number(Runtime& rt, int n);
// Numbers 1 to `numbers`; the first names.size() of them with a blank and their name.
void draw_numbered_items(Runtime& rt, int numbers, std::span<const std::string_view> names);

// A key legend: the key's name in C1 on C2, its meaning right after it in C4 on C5.
struct KeyLegend {
    int row;
    int col;
    std::string_view key;
    std::string_view meaning;
};
void draw_key_legend(Runtime& rt, const KeyLegend& legend);

// The legends the program menus share.
inline constexpr KeyLegend kUtilitiesLegend{19, 3, "F08", " Exit to Utilities Menu"};
inline constexpr KeyLegend kMainMenuLegend{21, 3, "ESC", " Exit to Main Menu"};

}  // namespace vk
