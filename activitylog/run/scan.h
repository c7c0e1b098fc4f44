#pragma once
// One scan of the activity log serves both of its uses: a delete run (mode D) selects the
// lines of a date range, prints the deletion report and replaces the log with the lines
// that survive; a report run (mode S) selects them, prints the detail report and counts
// each pair's hours for the summaries. Lines are taken by date range and identification
// filter, and each activity line is paired with the end line that follows it.
#include <functional>
#include <string>

#include "activitylog/reports/usage_totals.h"
#include "activitylog/run/filter_fields.h"
#include "activitylog/usage_records.h"
#include "framework/report.h"
#include "platform/dos_fs.h"

namespace vk::activitylog {

struct ScanHooks {
    // Shows a line being read (normalised) on the message line: the line read right after
    // each poll, when it is a log line.
    std::function<void(const std::string& line)> show_line;
    // Polled before the first line and then before every lines_between_polls-th: true when
    // the user asked the run to stop.
    std::function<bool()> interrupt_requested;
    int lines_between_polls = 1;
};

enum class ScanEnd {
    kDone,         // the whole range is read (and in mode D the log replaced)
    kInterrupted,  // an interrupt request or a printer error stopped it; the log is as it was
    kMissingLog,   // no VKX-L002: nothing printed
};

inline const std::string kDeletionReportTitle = "    ACTIVITY RECORD DELETION REPORT    ";
inline const std::string kDetailReportTitle = "        ACTIVITY DETAIL REPORT         ";

// The message line's view of a normalised log line (41 characters).
std::string scan_message_text(const std::string& line);

// Runs the scan, adding every pair to the totals when a summary is asked for and writing
// the usage work file VKX-S003 when the identification summary is. In mode D the print
// job of the deletion report is ended before the log is replaced, and a printer that
// failed at any point of it keeps the log (kInterrupted). Throws DosError on a disk
// error; the log is then left as it was.
ScanEnd scan_log(DosFs& disk, Report& r, const RunParameters& p, UsageTotals& totals,
                 const ScanHooks& hooks);
// The same, with the usage lines going to `usage` instead of VKX-S003 when the
// identification summary is asked for.
ScanEnd scan_log(DosFs& disk, Report& r, const RunParameters& p, UsageTotals& totals,
                 UsageRecords* usage, const ScanHooks& hooks);

}  // namespace vk::activitylog
