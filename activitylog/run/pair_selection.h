#pragma once
// The rules by which a run takes the lines of the log: by date range, by activity code
// and by the identification filter, and how the lines it takes pair up. The scan of a run
// and every reader that must count exactly as the reports count share them.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "activitylog/reports/usage_totals.h"
#include "activitylog/run/filter_fields.h"
#include "framework/files/log_line.h"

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
    // activity line and the taken line its end line. Inline: a scan takes every line of
    // the log through it.
    LineTake take(std::string_view line) {
        return take_line(line, [line](char* out) { std::memcpy(out, line.data(), kLogLineWidth); });
    }
    // The same for a line whose first kShortestLogLine characters are those of its
    // normalised form, `normalised(out)` writing all kLogLineWidth of them to out: called
    // only where the line's identification counts (the activity line kept, the filter
    // asked), so that a plain line is filled out for nothing else.
    template <class Normalised>
    LineTake take_line(std::string_view line, Normalised normalised) {
        const std::uint64_t key = line_key_number(line);
        if (key < from_key_) return LineTake::kBeforeRange;
        if (key > thru_key_) return LineTake::kAfterRange;
        const bool end_line = line[0] == '*' && line[1] == '*';
        // Lines whose codes name no activity cannot be counted; the main menu program
        // never writes them, and a run passes over them as it passes over lines outside
        // the range.
        if (!end_line && !UsageTotals::countable(line[0], line[1])) return LineTake::kUncountable;
        if (filter_active_) {
            char whole[kLogLineWidth];
            normalised(whole);
            if (!filter_takes(std::string_view(whole, kLogLineWidth))) {
                return LineTake::kNotMatching;
            }
        }
        if (!end_line) {
            const bool reopened = pending_;
            // Written into the same 34 characters every time: nothing is allocated.
            normalised(activity_.data());
            pending_ = true;
            return reopened ? LineTake::kReopened : LineTake::kOpened;
        }
        if (!pending_) {
            // With the detail report the lone end line is reported, which ends its match;
            // without it the line is dropped and the flag stays as it was.
            if (detail_) match_ = false;
            return LineTake::kLoneEnd;
        }
        match_ = false;
        pending_ = false;
        return LineTake::kCompleted;
    }

    // An activity line waits for its end line.
    bool pending() const { return pending_; }
    // The waiting activity line, or the activity line of the pair just completed.
    const std::string& activity_line() const { return activity_; }

  private:
    // A line's date key (YYMMDD) as one number whose order is the order of the keys as
    // text: its six characters, as unsigned codes, from the most significant byte down.
    static std::uint64_t line_key_number(std::string_view line) {
        const auto byte = [&line](std::size_t at) {
            return std::uint64_t{static_cast<unsigned char>(line[at])};
        };
        return byte(10) << 40 | byte(11) << 32 | byte(2) << 24 | byte(3) << 16 | byte(5) << 8 |
               byte(6);
    }
    // The identification filter's say on a line: once set, the match flag takes the lines
    // up to the end of the pair whatever their own identification.
    bool filter_takes(std::string_view line);

    const RunParameters& p_;
    std::uint64_t from_key_;  // the range's date keys as numbers, compared with the lines'
    std::uint64_t thru_key_;
    bool filter_active_;
    bool detail_;
    bool match_ = false;
    bool pending_ = false;
    std::string activity_;  // always 34 characters
};

}  // namespace vk::activitylog
