#include "utilities/menu_list.h"

#include "framework/activities.h"
#include "framework/printer.h"
#include "framework/report.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {
constexpr int kActivitiesPerPage = 5;
// A to X, five to a page: the fifth page has room for a 25th activity that is not there.
constexpr int kPages = 5;
constexpr std::string_view kMenuListHeading = "MAIN/SUB MENU LIST";

void print_header(Report& r) {
    report_separator(r);
    report_line(r);
    report_line(r, dated_heading(r, 22));
    report_line(r);
    report_separator(r);
    report_line(r);
    report_line(r);
}

// A number as a list prints it: a blank for the sign, the digit, a blank, then two more.
std::string listed(int digit) {
    return " " + std::to_string(digit) + "   ";
}

void print_block(const UtilitiesState& st, Report& r, int activity) {
    const std::string letter(1, static_cast<char>('A' + activity - 1));
    report_line(r, "   " + letter + listed(0) + main_activity_name(st, activity));
    report_line(r);
    for (int k = 1; k <= kSubActivities; ++k) {
        report_line(r, "      " + letter + listed(k) + sub_activity_name(st, activity, k));
    }
    report_line(r);
}
}  // namespace

std::string main_activity_name(const UtilitiesState& st, int activity) {
    if (activity == kActivityWNumber) return st.w.name;
    if (activity == kActivityXNumber) return st.x.name;
    return st.setup.activities[static_cast<std::size_t>(activity - 1)].name;
}

std::string sub_activity_name(const UtilitiesState& st, int activity, int k) {
    const auto index = static_cast<std::size_t>(k - 1);
    if (activity == kActivityWNumber) return st.w.sub_names[index];
    if (activity == kActivityXNumber) return st.x.sub_names[index];
    return st.setup.activities[static_cast<std::size_t>(activity - 1)].subs[index].name;
}

void print_menu_list(UtilitiesState& st) {
    Runtime& rt = st.rt;
    ++st.screen_holds;  // neither the dimmer nor F10 may act while the report prints
    PrintState ps;
    prepare_printer(rt, ps, kTitles[6], PrepareStyle::kUtilities, st.setup.line_feed_count);
    if (!ps.print_cancelled) {
        Report r(rt, ps);
        r.title = std::string(kMenuListHeading);
        for (int page = 1; page <= kPages; ++page) {
            print_header(r);
            for (int n = (page - 1) * kActivitiesPerPage + 1; n <= page * kActivitiesPerPage; ++n) {
                if (n <= kMainActivities) print_block(st, r, n);
            }
            end_page(r);
        }
        end_print_job(rt, ps);
    }
    --st.screen_holds;
}

}  // namespace vk::utilities
