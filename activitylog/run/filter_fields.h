#pragma once
// The nine fields of the filter screen, each a text of its field's width, and what a run
// takes from them.
#include <array>
#include <string>

#include "activitylog/id_filter.h"
#include "activitylog/reports/run_heading.h"
#include "framework/files/setup.h"

namespace vk::activitylog {

inline constexpr int kFilterFields = 9;
inline constexpr std::string_view kBlankDate = "  -  -  ";

// Field numbers of the filter screen.
enum FilterField {
    kModeField = 1,         // "D" or "S", set by the menu choice
    kFromField = 2,         // "MM-DD-YY"
    kThruField = 3,         // "MM-DD-YY"
    kDetailField = 4,       // "Y" or "N": deletion or detail report
    kNameSummaryField = 5,  // "Y" or "N"
    kIdSummaryField = 6,    // "Y" or "N"
    kIdFilterField = 7,     // 14 characters
    kSortNameField = 8,     // 14 characters
    kSortColumnField = 9,   // 2 characters, 1 to 14
};

struct FilterFields {
    std::array<std::string, kFilterFields + 1> value;  // value[1] to value[9]
    std::string& operator[](int field) { return value[static_cast<std::size_t>(field)]; }
    const std::string& operator[](int field) const {
        return value[static_cast<std::size_t>(field)];
    }
};

// Every field blank, the dates as the blank date template.
FilterFields blank_filter_fields();

// What a run takes from the fields, the setup and the match mode.
struct RunParameters {
    bool delete_mode = false;
    std::string from_date, thru_date;  // "MM-DD-YY"; an open side "00-00-00" or "99-99-99"
    std::string from_key, thru_key;    // YYMMDD
    bool detail = false;
    bool name_summary = false;
    bool id_summary = false;
    std::string filter_field;  // field 7 as it stands
    MatchMode match_mode = MatchMode::kMatchingWord;
    IdFilter filter;
    int sort_start_column = 1;
    std::string sort_name;  // 14 characters
    std::string total_label;
};

// The run preparation: a blank from or thru date becomes "00-00-00" or "99-99-99" and a
// blank sort name "IDENTIFICATION", in the fields themselves; a sort start column that is
// not 1 to 14 is taken as 1.
RunParameters prepare_run(FilterFields& fields, const SetupRecord& setup, MatchMode mode);

// The heading's filter text, dates and ruler for a run.
HeadingFilter heading_filter(const RunParameters& p);

}  // namespace vk::activitylog
