#include "activitylog/run/pair_selection.h"

#include "activitylog/id_filter.h"
#include "activitylog/log_line.h"
#include "activitylog/reports/usage_totals.h"

namespace vk::activitylog {

namespace {

// Lines whose codes name no activity cannot be counted; the main menu program never
// writes them, and a run passes over them as it passes over lines outside the range.
bool countable_codes(const std::string& line) {
    return is_end_line(line) || UsageTotals::countable(line[0], line[1]);
}

// The line's date key (YYMMDD) against a range key, as text.
int compare_date_key(const std::string& line, const std::string& range_key) {
    const char key[6] = {line[10], line[11], line[2], line[3], line[5], line[6]};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto a = static_cast<unsigned char>(key[i]);
        const auto b = static_cast<unsigned char>(range_key[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

}  // namespace

LineTake PairSelection::take(const std::string& line) {
    if (compare_date_key(line, p_.from_key) < 0) return LineTake::kBeforeRange;
    if (compare_date_key(line, p_.thru_key) > 0) return LineTake::kAfterRange;
    if (!countable_codes(line)) return LineTake::kUncountable;
    if (p_.filter.active) {
        // Once set, the flag takes the lines up to the end of the pair whatever their own
        // identification.
        if (id_filter_matches(p_.filter, line)) match_ = true;
        if (!match_) return LineTake::kNotMatching;
    }
    if (!is_end_line(line)) {
        const bool reopened = pending_;
        activity_ = line;
        pending_ = true;
        return reopened ? LineTake::kReopened : LineTake::kOpened;
    }
    if (!pending_) {
        // With the detail report the lone end line is reported, which ends its match;
        // without it the line is dropped and the flag stays as it was.
        if (p_.detail) match_ = false;
        return LineTake::kLoneEnd;
    }
    match_ = false;
    pending_ = false;
    return LineTake::kCompleted;
}

}  // namespace vk::activitylog
