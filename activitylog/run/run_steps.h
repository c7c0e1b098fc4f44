#pragma once
// The order of a run's steps once ENTER is accepted and the printer is ready: the scan,
// the name summary, the identification summary, with the message line telling each
// step; and the run's end, normal or not. Every error a step raises is caught here and
// ends the run as interrupted.
#include "activitylog/run/filter_fields.h"
#include "activitylog/state.h"

namespace vk::activitylog {

// How a run ended.
enum class RunStatus {
    kDone,
    kInterrupted,  // refused, failed or interrupted
    kFileMissing,
    kLogInUse,  // another program's run holds the log: nothing done
};

// The printer check before a run: true when LPT1 is ready (its line width is then 80);
// otherwise "Select or Turn Printer Online" and the error tone.
bool printer_check(ActivityLogState& st);

// A delete run: "Deleting Selected Records", then the scan that deletes the range.
RunStatus run_delete(ActivityLogState& st, FilterFields& fields);
// A report run: the scan with the detail report, then the summaries asked for, priced on
// the usage/billing screen.
RunStatus run_reports(ActivityLogState& st, FilterFields& fields, bool billing);

// The end of a run that did not complete: the interruption line on the printer (not for
// a missing file or a refused run), "Processing Interrupted", "Missing Activity Log
// Error" or "Activity Log in Use by Another Program", the error tone.
void end_run_abnormally(ActivityLogState& st, RunStatus status);

}  // namespace vk::activitylog
