#include "activitylog/activitylog_program.h"
#include "framework/screen.h"
#include "framework/startup.h"

namespace vk::activitylog {

namespace {
constexpr std::string_view kMenuTitle = "ACTIVITY LOG MAINTENANCE/REPORTS";
constexpr std::string_view kItems[] = {"Filter Definition ......", "Maintenance", "Reports - Usage",
                                       "Reports - Usage/Billing", "Billing Rate Table"};
}  // namespace

std::string_view long_text(MatchMode mode) {
    return mode == MatchMode::kMatchingWord ? " Matching Word (Account, Project, User, Etc. ) "
                                            : " Matching Character(s) and Position(s)         ";
}

std::string_view short_text(MatchMode mode) {
    return mode == MatchMode::kMatchingWord ? "MW " : "MCP";
}

void switch_match_mode(ActivityLogState& st) {
    st.match_mode = st.match_mode == MatchMode::kMatchingWord ? MatchMode::kMatchingCharacters
                                                              : MatchMode::kMatchingWord;
}

void start_activity_log(ActivityLogState& st) {
    st.rt.blanking_not_allowed = [&st] { return st.busy; };
    // F1 asks a running report to stop; the request waits for the scan to look at it.
    st.rt.key_trap = [&st](const Key& k) {
        if (!st.interrupt_enabled || !k.is_scan(scan::kF1)) return false;
        st.interrupt_requested = true;
        return true;
    };
    start_with_setup(st.rt, st.setup);
    st.names = names_from_setup(st.setup);
    st.rates = load_rate_table(st.rt.machine.disk);
    attach_rates(st.names, st.rates);
    switch_match_mode(st);
}

void draw_activity_log_menu(ActivityLogState& st) {
    Runtime& rt = st.rt;
    const ColorSet& c = rt.colors;
    draw_menu_screen(rt, blanks(24) + std::string(kMenuTitle) + blanks(24));
    rt.console.print_at(3, 39, "Menu", c.c3, c.c5);
    for (int n = 1; n <= 7; ++n) {
        const int row = 2 * n + 3;
        rt.console.print_at(row, 3, " " + std::to_string(n) + " ", c.c3, c.c5);
        if (n <= 5) {
            rt.console.print_at(row, 6, " " + std::string(kItems[n - 1]), c.c4, c.c5);
        }
    }
    rt.console.print_at(19, 3, "F08", c.c1, c.c2);
    rt.console.print_at(19, 6, " Exit to Utilities Menu", c.c4, c.c5);
    rt.console.print_at(21, 3, "ESC", c.c1, c.c2);
    rt.console.print_at(21, 6, " Exit to Main Menu", c.c4, c.c5);
    rt.console.print_at(5, 32, long_text(st.match_mode), c.c1, c.c2);
}

NextProgram activity_log_menu(ActivityLogState& st) {
    Runtime& rt = st.rt;
    draw_activity_log_menu(st);
    for (;;) {
        prompt_tone(rt);
        rt.console.locate(1, 1);
        rt.console.show_cursor(false);
        const Key k = upper(wait_key(rt));
        if (k.is_scan(scan::kF8)) {
            return chain_to(rt, st.setup, "Loading Utilities Module", 28, 28, kUtilitiesProgram,
                            ProgramSource::kAlternateWhenPresent);
        }
        if (k.is_char(ascii::kEsc)) {
            return chain_to(rt, st.setup, "Loading Main Module", 30, 31, kMainProgram,
                            ProgramSource::kAlternateWhenPresent);
        }
        if (k.is_char('1')) {
            st.menu_choice = 1;
            switch_match_mode(st);
            rt.console.print_at(5, 32, long_text(st.match_mode), rt.colors.c1, rt.colors.c2);
        }
    }
}

}  // namespace vk::activitylog

namespace vk {

std::optional<NextProgram> run_activity_log(Machine& m) {
    activitylog::ActivityLogState st(m);
    activitylog::start_activity_log(st);
    return activitylog::activity_log_menu(st);
}

}  // namespace vk
