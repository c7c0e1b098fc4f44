/*
 * Draws the main menu from the setup record and acts on two keys, ESC and W. The setup is loaded
 * into the state before the first drawing, because the title and the stored activity names are
 * read from it. When no usable setup is found, control goes to the utilities program without a
 * menu. ESC ends with no next program, while W chains to the utilities.
 */
#include "mainmenu/main_menu.h"

#include "framework/screen.h"
#include "framework/startup.h"
#include "utilities/tables.h"

namespace vk::mainmenu {

namespace {
constexpr int kActivities = 24;
constexpr int kRowsPerColumn = 12;

NextProgram start_utilities(MainMenuState& st) {
    return chain_to(st.rt, st.setup, "Loading Utilities Module", 28, 28, kUtilitiesProgram,
                    ProgramSource::kAlternateWhenPresent);
}
}  // namespace

// The number counts from 1: activity 3 (C) reads index 2 of the stored array. 23 and 24 return
// before that lookup.
std::string activity_name(const MainMenuState& st, int activity) {
    // W and X are built into the shell; their names are the utilities program's.
    if (activity == 23) return std::string(utilities::kActivityW.name);
    if (activity == 24) return std::string(utilities::kActivityX.name);
    return rtrim(st.setup.activities[static_cast<std::size_t>(activity - 1)].name);
}

void draw_main_menu(MainMenuState& st) {
    Runtime& rt = st.rt;
    const ColorSet& c = rt.colors;
    std::string name = trim(st.setup.system_name);
    if (name.empty()) name = "VANTORIK";
    draw_menu_screen(rt, centred(name, kScreenCols));
    rt.console.print_at(3, 36, "Main Menu", c.c3, c.c5);
    for (int i = 1; i <= kActivities; ++i) {
        const int column = i <= kRowsPerColumn ? 3 : 42;
        // Both columns start on row 5: activity 13 (M) gives 5 + 12 % 12 = 5, beside A.
        const int row = 5 + (i - 1) % kRowsPerColumn;
        const std::string code(1, static_cast<char>('A' + i - 1));
        rt.console.print_at(row, column, " " + code + " ", c.c3, c.c5);
        rt.console.print_at(row, column + 4, fit(activity_name(st, i), 34), c.c4, c.c5);
    }
    rt.console.print_at(21, 3, "ESC", c.c1, c.c2);
    rt.console.print_at(21, 6, " Exit to DOS", c.c4, c.c5);
}

}  // namespace vk::mainmenu

namespace vk {

std::optional<NextProgram> run_main_menu(Machine& m) {
    mainmenu::MainMenuState st(m);
    const bool loaded = start_with_setup(st.rt, st.setup);
    // No setup yet: the utilities program's first run defines the shell.
    if (!loaded || st.setup.option(1).empty()) return NextProgram{std::string(kUtilitiesProgram)};

    mainmenu::draw_main_menu(st);
    for (;;) {
        prompt_tone(st.rt);
        st.rt.console.locate(1, 1);
        st.rt.console.show_cursor(false);
        // Folding to upper case lets w work like W. Another key goes round again and sounds the
        // tone without a redraw.
        const Key k = upper(wait_key(st.rt));
        if (k.is_char(ascii::kEsc)) return std::nullopt;
        if (k.is_char('W')) return mainmenu::start_utilities(st);
    }
}

}  // namespace vk
