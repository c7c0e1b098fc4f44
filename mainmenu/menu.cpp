/*
 * Turns each key on the main menu into an outcome that tells the loop to read another key, draw
 * again, start the utilities or leave. Stored activities and the shells of X run inside the choice
 * and come back to the menu, whereas W and leaving end the loop. A password check stands before
 * whatever it guards, sub menus included. The steps share the state record, through which a failed
 * log write hands its message to the next drawing.
 */
#include "mainmenu/menu.h"

#include "framework/activities.h"
#include "framework/menu.h"
#include "framework/screen.h"
#include "mainmenu/activity_run.h"
#include "mainmenu/logging.h"
#include "mainmenu/sub_menu.h"
#include "mainmenu/tables.h"

namespace vk::mainmenu {

namespace {

// X's entries: 1 to 5 a login shell, 6 the same logged as another activity, 7 leaving.
constexpr int kLastPlainShellEntry = 5;
constexpr int kLoggedShellEntry = 6;
constexpr int kLeaveEntry = 7;

NextProgram start_utilities(MainMenuState& st) {
    return chain_to(st.rt, st.setup, kLoadingUtilities, kUtilitiesProgram,
                    ProgramSource::kAlternateWhenPresent);
}

// A pending message appears on one drawing: it is cleared once shown, so the next drawing brings
// back the standard line.
void show_menu_message(MainMenuState& st) {
    if (st.pending_message.empty()) {
        show_message(st.rt, kMessageLine, {.row = kMessageRow, .col = kMessageCol}, false);
        return;
    }
    show_message(st.rt, st.pending_message, {.row = kMessageRow, .col = kMessageCol}, true);
    st.pending_message.clear();
    error_tone(st.rt);
}

// What a chosen letter leads to.
enum class Outcome {
    kRefused,  // nothing there: the prompt tone, the menu stays
    kRedraw,   // something ran or was left: the menu is drawn again
    kUtilities,
    kLeave,
};

// Sub number 0 stands for the entry itself. With a sub menu two checks apply, the entry's own
// before the sub menu opens and then that of the chosen sub activity: choice 3 takes names[2] and
// is checked and run as 3. A failed check or ESC redraws the menu just as a finished run does.
Outcome choose_stored_activity(MainMenuState& st, int activity) {
    const std::string name = activity_name(st, activity);
    // A blank name marks an unused letter, refused before any password is asked for.
    if (trim(name).empty()) return Outcome::kRefused;
    const Activity& a = st.setup.activities[static_cast<std::size_t>(activity - 1)];
    if (trim(a.sub_menu) != "Y") {
        if (entry_password_passes(st, activity, 0, name)) run_menu_activity(st, activity, 0, name);
        return Outcome::kRedraw;
    }
    if (!entry_password_passes(st, activity, 0, name)) return Outcome::kRedraw;
    const SubNames names = sub_names(st, activity);
    const int k = sub_menu_choice(st, name, names);
    if (k == 0) return Outcome::kRedraw;
    const std::string& sub = names[static_cast<std::size_t>(k - 1)];
    if (entry_password_passes(st, activity, k, sub)) run_menu_activity(st, activity, k, sub);
    return Outcome::kRedraw;
}

Outcome choose_operating_system(MainMenuState& st) {
    const std::string name(kActivityX.name);
    if (!entry_password_passes(st, kActivityXNumber, 0, name)) return Outcome::kRedraw;
    const SubNames names = sub_names(st, kActivityXNumber);
    const int k = sub_menu_choice(st, name, names);
    if (k == 0) return Outcome::kRedraw;
    const std::string& sub = names[static_cast<std::size_t>(k - 1)];
    if (!entry_password_passes(st, kActivityXNumber, k, sub)) return Outcome::kRedraw;
    if (k <= kLastPlainShellEntry) run_host_shell(st, false, sub);
    if (k == kLoggedShellEntry) run_host_shell(st, true, sub);
    // Leaving by this entry takes both password checks, unlike ESC on the main menu, which leaves
    // at once.
    return k == kLeaveEntry ? Outcome::kLeave : Outcome::kRedraw;
}

Outcome choose(MainMenuState& st, Key k) {
    if (k.is_char(ascii::kEsc)) return Outcome::kLeave;
    if (k.is_char('W')) {
        return entry_password_passes(st, kActivityWNumber, 0, kActivityW.name) ? Outcome::kUtilities
                                                                               : Outcome::kRedraw;
    }
    if (k.is_char('X')) return choose_operating_system(st);
    // C gives 'C' - 'A' + 1 = 3, the numbering from 1 that the activity functions expect.
    if (k.ch >= 'A' && k.ch < 'A' + kStoredActivities)
        return choose_stored_activity(st, k.ch - 'A' + 1);
    return Outcome::kRefused;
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
        // M is activity 13: 12 % 12 = 0 puts it on the first row again, now in the right column.
        const int row = kFirstActivityRow + (i - 1) % kRowsPerColumn;
        const std::string code(1, static_cast<char>('A' + i - 1));
        rt.console.print_at(row, column, " " + code + " ", c.c3, c.c5);
        rt.console.print_at(row, column + 4, fit(activity_name(st, i), kActivityNameWidth), c.c4,
                            c.c5);
    }
    draw_key_legend(rt, kExitLegend);
}

std::optional<NextProgram> main_menu(MainMenuState& st) {
    for (;;) {
        draw_main_menu(st);
        show_menu_message(st);
        Outcome outcome = Outcome::kRefused;
        // Refused keys stay in this inner loop. Going back to the drawing would replace a pending
        // message at the first wrong key, since showing it has already cleared it.
        while (outcome == Outcome::kRefused) {
            outcome = choose(st, read_menu_key(st.rt));
        }
        if (outcome == Outcome::kUtilities) return start_utilities(st);
        if (outcome == Outcome::kLeave) {
            // The Z0 record is closed only on leaving for good. On the way to the utilities it
            // stays open, and with total logging on the next start recognises it by the last line
            // of the log.
            close_shell_log(st);
            return std::nullopt;
        }
    }
}

}  // namespace vk::mainmenu
