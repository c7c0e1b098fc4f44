/*
 * Turns the filter screen's texts into the parameters of a run, and those into the report heading.
 * prepare_run completes blank dates and a blank sort name in the caller's own fields before it
 * copies them, so both hold the same texts; heading_filter then needs only the parameters.
 */
#include "activitylog/run/filter_fields.h"

#include "activitylog/match_mode.h"
#include "framework/files/log_line.h"
#include "framework/setup_options.h"
#include "framework/text.h"

namespace vk::activitylog {

namespace {
// Field numbers start at 1, so entry 0 only fills the place.
constexpr std::array<int, kFilterFields + 1> kWidths = {0, 1, 8, 8, 1, 1, 1, 14, 14, 2};
const std::string kDefaultSortName = "IDENTIFICATION";

bool is_yes(const std::string& field) {
    return !field.empty() && field[0] == 'Y';
}

// Gives 1 for anything but one or two digits worth 1 to 14 after trimming: "07" gives 7, while
// "15", "0" and "1A" give 1. The length check also keeps n at 99 or below.
int sort_start_column(const std::string& field) {
    const std::string t = trim(field);
    if (t.empty() || t.size() > 2) return 1;
    int n = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return 1;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 14 ? n : 1;
}
}  // namespace

FilterFields blank_filter_fields() {
    FilterFields f;
    for (int n = 1; n <= kFilterFields; ++n) f[n] = blanks(kWidths[static_cast<std::size_t>(n)]);
    f[kFromField] = std::string(kBlankDate);
    f[kThruField] = std::string(kBlankDate);
    return f;
}

RunParameters prepare_run(FilterFields& fields, const SetupRecord& setup, MatchMode mode) {
    RunParameters p;
    p.delete_mode = fields[kModeField] == "D";
    p.sort_start_column = sort_start_column(fields[kSortColumnField]);
    if (is_blank(fields[kSortNameField])) fields[kSortNameField] = kDefaultSortName;
    p.sort_name = fit(fields[kSortNameField], 14);
    fields[kFromField] = from_date_text(fields[kFromField]);
    fields[kThruField] = thru_date_text(fields[kThruField]);
    p.from_date = fields[kFromField];
    p.thru_date = fields[kThruField];
    // The keys come from the completed dates, so an open side has a key too and needs no special
    // case when lines are compared.
    p.from_key = range_key(p.from_date);
    p.thru_key = range_key(p.thru_date);
    p.detail = is_yes(fields[kDetailField]);
    p.name_summary = is_yes(fields[kNameSummaryField]);
    p.id_summary = is_yes(fields[kIdSummaryField]);
    p.total_label = trim(setup.option(kExpandedLog)) == "2" ? "System Total" : "Total";
    p.filter_field = fit(fields[kIdFilterField], 14);
    p.match_mode = mode;
    p.filter = make_id_filter(trim(setup.option(kIdentification)), p.filter_field, mode);
    return p;
}

HeadingFilter heading_filter(const RunParameters& p) {
    HeadingFilter h;
    if (p.filter.active)
        h.filter_text = p.filter_field + "  " + std::string(short_text(p.match_mode));
    h.from_date = p.from_date;
    h.thru_date = p.thru_date;
    // The ruler stands under the identification column of the reports; a deletion
    // report shows the filter without it.
    h.ruler = p.filter.active && !p.delete_mode;
    return h;
}

}  // namespace vk::activitylog
