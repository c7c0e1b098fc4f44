#pragma once
// The usage work files: VKX-S003 gets one usage line per pair during a report run's
// scan, and VKX-S004 holds the same lines sorted for the identification summary. Every
// function here that touches the disk throws DosError on a disk failure.
#include <string>
#include <string_view>

#include "framework/files/exact_numbers.h"
#include "framework/files/sequential_file.h"
#include "platform/dos_fs.h"

namespace vk::activitylog {

inline constexpr std::string_view kUsageFile = "VKX-S003";
inline constexpr std::string_view kSortedUsageFile = "VKX-S004";
inline constexpr std::size_t kUsageLineWidth = 24;
inline constexpr int kLastSortStartColumn = 14;

// Activity code (2), hours text (8) and identification (14) of a pair, from its
// normalised activity line and its hours text.
std::string usage_line(std::string_view activity_line, std::string_view hours_text);
// The same into out, reusing its storage.
void usage_line_into(std::string& out, std::string_view activity_line, std::string_view hours_text);

// A usage line as read back: leading blanks removed, filled and cut to 24 characters.
std::string normalise_usage_line(std::string_view item);
// The exact value of a usage line's hours text (characters 3 to 10).
Thousandths usage_line_hours(std::string_view line);

// The usage work file, created empty and replacing an older VKX-S003. Throws DosError.
SequentialWriter open_usage_file(DosFs& disk);

// Writes VKX-S004 with the lines of VKX-S003 in ascending order of their text from
// column 10 + sort_start_column on (the sort start column counts within the
// identification, 1 to 14; any other value is taken as 1). Characters compare by their
// codes, so "a" sorts after "Z"; lines with equal keys keep their order. A line too
// short to reach the column has an empty key and comes first. Throws DosError, "File
// not found" among them when VKX-S003 is missing; a sorted file left unfinished by an
// error is deleted. Only the usage lines are held while they are sorted.
void sort_usage_file(DosFs& disk, int sort_start_column);

// Deletes VKX-S003 and VKX-S004 once the identification summary is printed.
void remove_usage_files(DosFs& disk);

}  // namespace vk::activitylog
