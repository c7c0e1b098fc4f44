#include "mainmenu/menu.h"

#include "framework/activities.h"
#include "framework/menu.h"
#include "framework/screen.h"
#include "mainmenu/tables.h"

namespace vk::mainmenu {

namespace {
NextProgram start_utilities(MainMenuState& st) {
    return chain_to(st.rt, st.setup, kLoadingUtilities, kUtilitiesProgram,
                    ProgramSource::kAlternateWhenPresent);
}
}  // namespace

std::string activity_name(const MainMenuState& st, int activity) {
    // W and X are built into the shell and never stored.
    if (activity == kActivityWNumber) return std::string(kActivityW.name);
    if (activity == kActivityXNumber) return std::string(kActivityX.name);
    return rtrim(st.setup.activities[static_cast<std::size_t>(activity - 1)].name);
}

void draw_main_menu(MainMenuState& st) {
    Runtime& rt = st.rt;
    const ColorSet& c = rt.colors;
    std::string name = trim(st.setup.system_name);
    if (name.empty()) name = std::string(kDefaultSystemName);
    draw_menu_screen(rt, centred(name, kScreenCols));
    rt.console.print_at(3, 36, kMenuHeading, c.c3, c.c5);
    for (int i = 1; i <= kMainActivities; ++i) {
        const int column = i <= kRowsPerColumn ? kLeftColumn : kRightColumn;
        const int row = kFirstActivityRow + (i - 1) % kRowsPerColumn;
        const std::string code(1, static_cast<char>('A' + i - 1));
        rt.console.print_at(row, column, " " + code + " ", c.c3, c.c5);
        rt.console.print_at(row, column + 4, fit(activity_name(st, i), kActivityNameWidth), c.c4,
                            c.c5);
    }
    draw_key_legend(rt, kExitLegend);
}

std::optional<NextProgram> main_menu(MainMenuState& st) {
    draw_main_menu(st);
    for (;;) {
        const Key k = read_menu_key(st.rt);
        if (k.is_char(ascii::kEsc)) return std::nullopt;
        if (k.is_char('W')) return start_utilities(st);
    }
}

}  // namespace vk::mainmenu
