/*
 * Sets up the range bounds as numbers and keeps the filter's match flag for the inline take_line.
 */
#include "activitylog/run/pair_selection.h"

#include "activitylog/id_filter.h"
#include "activitylog/reports/usage_totals.h"
#include "framework/files/log_line.h"

namespace vk::activitylog {

namespace {

// A range's date key (YYMMDD) as the number PairSelection compares the lines' keys with.
std::uint64_t range_key_number(const std::string& range_key) {
    std::uint64_t n = 0;
    // Each character takes eight bits, the first ending up most significant as in line_key_number;
    // a short key is filled with blanks.
    for (std::size_t i = 0; i < 6; ++i) {
        const char ch = i < range_key.size() ? range_key[i] : ' ';
        n = n << 8 | static_cast<unsigned char>(ch);
    }
    return n;
}

}  // namespace

// Keeps a reference to p, which must outlive the selection. activity_ gets its full width here
// because take_line writes straight into its buffer.
PairSelection::PairSelection(const RunParameters& p)
    : p_(p),
      from_key_(range_key_number(p.from_key)),
      thru_key_(range_key_number(p.thru_key)),
      filter_active_(p.filter.active),
      detail_(p.detail),
      activity_(kLogLineWidth, ' ') {}

bool PairSelection::filter_takes(std::string_view line) {
    if (id_filter_matches(p_.filter, line)) match_ = true;
    return match_;
}

}  // namespace vk::activitylog
