#pragma once
// The rules by which a run takes the lines of the log: by date range, by activity code
// and by the identification filter, and how the lines it takes pair up. The scan of a run
// and every reader that must count exactly as the reports count share them.
#include <cstdint>
#include <string>
#include <string_view>

#include "activitylog/run/filter_fields.h"

namespace vk::activitylog {

// What becomes of a normalised line of the log.
enum class LineTake {
    kBeforeRange,  // dated before the from date
    kAfterRange,   // dated after the thru date: a report run has read its range
    kUncountable,  // its codes name no activity (not "A" to "Z" and 0 to 8, nor "**")
    kNotMatching,  // the identification filter passes it over
    kOpened,       // an activity line now waits for its end line
    kReopened,     // an activity line while another waited: that one has no end line
    kLoneEnd,      // an end line without its activity line
    kCompleted,    // an end line completing the pair of the waiting activity line
};

// The selection's state between two lines: the match flag of the identification filter
// and the activity line waiting for its end line.
class PairSelection {
  public:
    explicit PairSelection(const RunParameters& p);

    // Takes the next normalised line. After kCompleted, activity_line() is the pair's
    // activity line and the taken line its end line.
    LineTake take(std::string_view line);

    // An activity line waits for its end line.
    bool pending() const { return pending_; }
    // The waiting activity line, or the activity line of the pair just completed.
    const std::string& activity_line() const { return activity_; }

  private:
    const RunParameters& p_;
    std::uint64_t from_key_;  // the range's date keys as numbers, compared with the lines'
    std::uint64_t thru_key_;
    bool match_ = false;
    bool pending_ = false;
    std::string activity_;  // always 34 characters
};

}  // namespace vk::activitylog
