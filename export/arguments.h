#pragma once
// The command line of vantorik-export: what to export, from which shell folder, for which
// selection, in which format and where to.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "activitylog/id_filter.h"

namespace vk::logexport {

enum class What { kPairs, kCodes, kPeople, kBill };
enum class Format { kCsv, kJsonLines };

struct ExportRequest {
    bool help = false;
    bool version = false;
    std::optional<std::string> shell_folder;  // --shell DIR
    // The range as the filter screen holds it, "MM-DD-YY"; empty for an open side.
    std::string from_date, thru_date;
    std::optional<std::string> id_filter;  // --id, as typed (up to 14 characters)
    activitylog::MatchMode match_mode = activitylog::MatchMode::kMatchingWord;
    std::optional<What> what;
    Format format = Format::kCsv;
    std::optional<std::string> output;  // --output FILE; standard output when absent
    std::optional<std::string> chart;   // --chart FILE
};

// A command line that cannot be run; the text names what is wrong, in one line.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The request of the arguments after the program name. Throws UsageError.
ExportRequest parse_arguments(const std::vector<std::string>& args);

// A date of the command line as the filter screen's "MM-DD-YY": given as MM-DD-YY or as
// YYYY-MM-DD, and a real calendar date. nullopt when it is neither.
std::optional<std::string> range_date(const std::string& text);

std::string_view what_name(What what);

// The text of --help.
std::string usage_text();

}  // namespace vk::logexport
