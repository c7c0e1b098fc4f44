#include "activitylog/run/pair_selection.h"

#include <cstring>

#include "activitylog/id_filter.h"
#include "activitylog/log_line.h"
#include "activitylog/reports/usage_totals.h"

namespace vk::activitylog {

namespace {

// Lines whose codes name no activity cannot be counted; the main menu program never
// writes them, and a run passes over them as it passes over lines outside the range.
bool countable_codes(std::string_view line) {
    return is_end_line(line) || UsageTotals::countable(line[0], line[1]);
}

// A date key (YYMMDD) as one number whose order is the order of the keys as text: its six
// characters, as unsigned codes, from the most significant byte down.
std::uint64_t key_number(const char (&key)[6]) {
    std::uint64_t n = 0;
    for (const char ch : key) n = n << 8 | static_cast<unsigned char>(ch);
    return n;
}
std::uint64_t line_key_number(std::string_view line) {
    const auto byte = [&line](std::size_t at) {
        return std::uint64_t{static_cast<unsigned char>(line[at])};
    };
    return byte(10) << 40 | byte(11) << 32 | byte(2) << 24 | byte(3) << 16 | byte(5) << 8 |
           byte(6);
}
std::uint64_t range_key_number(const std::string& range_key) {
    char key[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < 6 && i < range_key.size(); ++i) key[i] = range_key[i];
    return key_number(key);
}

}  // namespace

PairSelection::PairSelection(const RunParameters& p)
    : p_(p),
      from_key_(range_key_number(p.from_key)),
      thru_key_(range_key_number(p.thru_key)),
      activity_(kLogLineWidth, ' ') {}

LineTake PairSelection::take(std::string_view line) {
    const std::uint64_t key = line_key_number(line);
    if (key < from_key_) return LineTake::kBeforeRange;
    if (key > thru_key_) return LineTake::kAfterRange;
    if (!countable_codes(line)) return LineTake::kUncountable;
    if (p_.filter.active) {
        // Once set, the flag takes the lines up to the end of the pair whatever their own
        // identification.
        if (id_filter_matches(p_.filter, line)) match_ = true;
        if (!match_) return LineTake::kNotMatching;
    }
    if (!is_end_line(line)) {
        const bool reopened = pending_;
        // Copied into the same 34 characters every time: nothing is allocated.
        std::memcpy(activity_.data(), line.data(), kLogLineWidth);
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
