#pragma once
// Lines of the activity log VKX-L002: main code, sub code, date "MM-DD-YYYY", time
// "HH:MM:SS" and up to 14 characters of identification, with no separators. Every line
// read is normalised to 34 characters before anything else looks at it; the functions
// below that take a line expect that normalised form.
#include <optional>
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace vk {

inline constexpr std::size_t kLogLineWidth = 34;
inline constexpr std::size_t kShortestLogLine = 20;
inline constexpr std::size_t kIdentificationWidth = 14;

// Printed where the partner line of a pair is missing.
inline constexpr std::string_view kMissingRecordLine =
    "   X X  XX-XX-XX  XX:XX:XX  XXXXXXXXXXXXXX  Missing Record Error";

// The range dates that stand for an open side of the date range.
inline constexpr std::string_view kEarliestRangeDate = "00-00-00";
inline constexpr std::string_view kLatestRangeDate = "99-99-99";

// The lines the shell appends, each ended by CR LF. An activity line: the two codes
// (e.g. 'C', '3'), the date, the time and the identification without its trailing blanks,
// cut to 14 characters. An end line: "**", the date and the time (20 characters).
std::string activity_log_line(char main_code, char sub_code, const DateTime& at,
                              std::string_view identification);
std::string end_log_line(const DateTime& at);

// nullopt when the item, measured as read, is shorter than 20 or longer than 34
// characters (such a line is neither reported nor kept); otherwise the item without its
// leading blanks, filled with blanks and cut to exactly 34 characters.
std::optional<std::string> normalise_line(std::string_view item);

// An end line starts with "**"; every other line is an activity line.
bool is_end_line(std::string_view line);

// Columns 1-2, e.g. "C3" or "**".
std::string activity_code(std::string_view line);
// Columns 21-34: the 14 characters of identification, blanks when there is none.
std::string identification(std::string_view line);

// YYMMDD from columns 11-12, 3-4 and 6-7; keys compare as text.
std::string date_key(std::string_view line);

// A date range field "MM-DD-YY" as the run uses it: a blank field ("  -  -  ") becomes
// "00-00-00" for the from date and "99-99-99" for the thru date, opening that side.
std::string from_date_text(std::string_view field);
std::string thru_date_text(std::string_view field);
// YYMMDD from characters 7-8, 1-2 and 4-5 of a "MM-DD-YY" range date.
std::string range_key(std::string_view date);

// The line as the deletion and detail reports show it (39 characters): codes apart,
// the date with a two-digit year, the time and the identification, e.g.
// "C 3  03-14-92  09:05:00  SMITH         ".
std::string print_line(std::string_view line);
// The same, added to the end of out (a normalised line).
void append_print_line(std::string& out, std::string_view line);
// The same into p, 39 characters, from a normalised line (34 characters).
void write_print_line(char* p, std::string_view line);

// Normalises an item into line, reusing its storage: false when the item, measured as
// read (`length` characters of which `item` holds the first), is no log line.
bool normalise_into(std::string_view item, std::size_t length, std::string& line);

}  // namespace vk
