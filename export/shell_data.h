#pragma once
// The shell folder's files as the export reads them: the setup VK5-S001 (the activity
// names and the identification option), the rate table VK5-S005, and the log VKX-L002,
// streamed pair by pair under the selection rules of a report run. Nothing here writes
// to the folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "activitylog/reports/usage_totals.h"
#include "activitylog/run/filter_fields.h"
#include "framework/files/code_names.h"
#include "framework/files/rate_table.h"
#include "framework/files/setup.h"
#include "platform/dos_fs.h"

namespace vk::logexport {

// A shell file that is missing, unreadable or not in its form; the text names the file.
struct ShellFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The shell folder of the default machine: $VANTORIK_DRIVE_C/VANT, else
// $VANTORIK_HOME/C/VANT, else $HOME/vantorik/C/VANT, as the launcher sets it up.
std::filesystem::path default_shell_folder(const DriveMap::Lookup& env);

struct ShellData {
    ShellData(DriveMap drives, const std::filesystem::path& shell_folder)
        : disk(std::move(drives), shell_folder), folder(shell_folder) {}
    DosFs disk;  // drive C: is the shell folder, and the current directory
    std::filesystem::path folder;
    SetupRecord setup;
    CodeNames names;  // with the rates attached when the table was read
    std::optional<RateTable> rates;
};

// Opens the shell folder and reads its setup and, when asked, its rate table; checks that
// the log is there and can be read. Throws ShellFileError.
std::unique_ptr<ShellData> open_shell(const std::filesystem::path& folder, bool with_rates);

// The selection a run of the report screens would make from these filter values: the
// range as "MM-DD-YY" (empty for an open side) and the identification filter. A filter
// given here applies whatever the setup's identification option says.
activitylog::RunParameters selection_parameters(const SetupRecord& setup,
                                                const std::string& from_date,
                                                const std::string& thru_date,
                                                const std::optional<std::string>& id_filter,
                                                activitylog::MatchMode mode);

// One usage pair: the normalised activity and end lines and the pair's hours.
struct Pair {
    const std::string& activity;
    const std::string& end;
    Thousandths hours;
};
using PairSink = std::function<void(const Pair&)>;

struct LogReading {
    activitylog::UsageTotals totals;  // every pair, as the report run's scan counts them
    // Items of the log the reports pass over as damaged: not 20 to 34 characters long,
    // or within the range with codes that name no activity.
    std::int64_t damaged = 0;
};

// Streams the selected pairs of VKX-L002 to sink, in log order, holding one line at a
// time. Throws DosError when the log cannot be read.
LogReading read_pairs(DosFs& disk, const activitylog::RunParameters& p, const PairSink& sink);

}  // namespace vk::logexport
