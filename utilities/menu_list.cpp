#include "utilities/menu_list.h"

#include "framework/printer.h"
#include "framework/screen.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {
constexpr int kActivitiesPerPage = 5;
constexpr int kPages = 5;
constexpr int kActivities = 24;  // A to X; the fifth page has room for a 25th that is not there

void print_header(Runtime& rt, PrintState& ps) {
    const std::string date = report_date(rt.machine.clock.now());
    lprint_line(rt, ps, kSeparatorLine);
    lprint_line(rt, ps);
    lprint_line(rt, ps, " " + date + blanks(22) + "MAIN/SUB MENU LIST");
    lprint_line(rt, ps);
    lprint_line(rt, ps, kSeparatorLine);
    lprint_line(rt, ps);
    lprint_line(rt, ps);
}

// A number as a list prints it: a blank for the sign, the digit, a blank, then two more.
std::string listed(int digit) {
    return " " + std::to_string(digit) + "   ";
}

void print_block(const UtilitiesState& st, Runtime& rt, PrintState& ps, int activity) {
    const std::string letter(1, static_cast<char>('A' + activity - 1));
    lprint_line(rt, ps, "   " + letter + listed(0) + main_activity_name(st, activity));
    lprint_line(rt, ps);
    for (int k = 1; k <= 8; ++k) {
        lprint_line(rt, ps, "      " + letter + listed(k) + sub_activity_name(st, activity, k));
    }
    lprint_line(rt, ps);
}
}  // namespace

std::string main_activity_name(const UtilitiesState& st, int activity) {
    if (activity == 23) return st.w.name;
    if (activity == 24) return st.x.name;
    return st.setup.activities[static_cast<std::size_t>(activity - 1)].name;
}

std::string sub_activity_name(const UtilitiesState& st, int activity, int k) {
    const auto index = static_cast<std::size_t>(k - 1);
    if (activity == 23) return st.w.sub_names[index];
    if (activity == 24) return st.x.sub_names[index];
    return st.setup.activities[static_cast<std::size_t>(activity - 1)].subs[index].name;
}

void print_menu_list(UtilitiesState& st) {
    Runtime& rt = st.rt;
    ++st.screen_holds;  // neither the dimmer nor F10 may act while the report prints
    PrintState ps;
    prepare_printer(rt, ps, kTitles[6], PrepareStyle::kUtilities, st.setup.line_feed_count);
    if (!ps.print_cancelled) {
        for (int page = 1; page <= kPages; ++page) {
            print_header(rt, ps);
            for (int n = (page - 1) * kActivitiesPerPage + 1; n <= page * kActivitiesPerPage; ++n) {
                if (n <= kActivities) print_block(st, rt, ps, n);
            }
            form_feed(rt, ps);
        }
        end_print_job(rt);
    }
    --st.screen_holds;
}

}  // namespace vk::utilities
