#include "activitylog/run/run_steps.h"

#include <new>

#include "activitylog/messages.h"
#include "activitylog/rates/pricing.h"
#include "activitylog/reports/id_summary.h"
#include "activitylog/reports/name_summary.h"
#include "activitylog/run/scan.h"
#include "activitylog/run/stale_work_files.h"
#include "activitylog/tables.h"
#include "activitylog/usage_file.h"
#include "framework/files/log_files.h"
#include "framework/report.h"
#include "framework/screen.h"
#include "platform/dos_error.h"

namespace vk::activitylog {

namespace {

constexpr double kStepPause = 0.5;
// A long step looks at the keyboard (and shows the line it reads) every this many lines,
// and then only when this much time has passed since it last looked.
constexpr int kLinesBetweenLooks = 256;
constexpr std::int64_t kMillisBetweenLooks = 50;

std::int64_t now_ms(Runtime& rt) {
    return millis_of(rt.machine.clock.now());
}

// Between two lines of a step: the F1 and F10 traps get their keys, the screen shows the
// line being read; both without slowing the step down.
class StepWatch {
  public:
    explicit StepWatch(ActivityLogState& st) : st_(st) {}

    // Asked before every kLinesBetweenLooks-th line (the step counts the lines itself);
    // only the traps the look lets run change the answer.
    bool look() {
        const std::int64_t now = now_ms(st_.rt);
        if (first_ || now - last_ms_ >= kMillisBetweenLooks) {
            first_ = false;
            last_ms_ = now;
            if (!shown_.empty()) show(shown_);
            look_for_trapped_keys(st_.rt);
        }
        return st_.interrupt_requested;
    }
    // The line read right after a look, shown at the next one.
    void line_read(const std::string& line) { shown_ = line; }

  private:
    void show(const std::string& line) {
        Runtime& rt = st_.rt;
        const int row = rt.machine.screen.cursor_row();
        const int col = rt.machine.screen.cursor_col();
        rt.console.print_at(21, 2, scan_message_text(line), rt.colors.message_fg,
                            rt.colors.message_bg);
        rt.console.locate(row, col);
    }

    ActivityLogState& st_;
    bool first_ = true;
    std::int64_t last_ms_ = 0;
    std::string shown_;
};

void announce(ActivityLogState& st, int message) {
    show_log_message(st, message);
    prompt_tone(st.rt);
    pause_seconds(st.rt, kStepPause);
}

Report run_report(ActivityLogState& st) {
    Report r(st.rt, st.print);
    r.buffered = true;
    return r;
}

// Runs a step with the run's error handler: any disk error ends the run as interrupted.
template <class Step>
RunStatus guarded(Step step) {
    try {
        return step();
    } catch (const DosError&) {
        return RunStatus::kInterrupted;
    } catch (const std::bad_alloc&) {
        return RunStatus::kInterrupted;
    }
}

RunStatus scan_status(ScanEnd end) {
    switch (end) {
        case ScanEnd::kDone:
            return RunStatus::kDone;
        case ScanEnd::kInterrupted:
            return RunStatus::kInterrupted;
        case ScanEnd::kMissingLog:
            return RunStatus::kFileMissing;
    }
    return RunStatus::kInterrupted;
}

RunStatus scan(ActivityLogState& st, Report& r, const RunParameters& p, UsageTotals& totals,
               UsageRecords* usage = nullptr) {
    StepWatch watch(st);
    ScanHooks hooks;
    hooks.interrupt_requested = [&watch] { return watch.look(); };
    hooks.show_line = [&watch](const std::string& line) { watch.line_read(line); };
    hooks.lines_between_polls = kLinesBetweenLooks;
    return scan_status(scan_log(st.rt.machine.disk, r, p, totals, usage, hooks));
}

// Takes the run's lock and clears what an earlier run left; RunStatus::kDone when the run may go.
RunStatus begin_run(ActivityLogState& st, FileLock& run_lock) {
    DosFs& disk = st.rt.machine.disk;
    run_lock = lock_for_run(disk, st.rt.machine.clock);
    if (run_lock.busy()) return RunStatus::kLogInUse;
    return guarded([&] {
        remove_stale_work_files(disk);
        return RunStatus::kDone;
    });
}

}  // namespace

bool printer_check(ActivityLogState& st) {
    if (!printer_ready(st.rt)) {
        show_log_message(st, kMsgPrinterOnline);
        error_tone(st.rt);
        return false;
    }
    st.print.printer_failed = false;
    st.print.line_width = 80;
    st.print.column = 0;
    return true;
}

RunStatus run_delete(ActivityLogState& st, FilterFields& fields) {
    announce(st, kMsgDeleting);
    FileLock run_lock;
    if (const RunStatus status = begin_run(st, run_lock); status != RunStatus::kDone) return status;
    // Appends wait while the log is read and replaced, so that none is lost with the old log.
    const FileLock log_lock = lock_log_for_delete(st.rt.machine.disk, st.rt.machine.clock);
    if (log_lock.busy()) return RunStatus::kLogInUse;
    return guarded([&] {
        const RunParameters p = prepare_run(fields, st.setup, st.match_mode);
        UsageTotals totals;
        Report r = run_report(st);
        const RunStatus status = scan(st, r, p, totals);
        report_flush(r);
        return status;
    });
}

RunStatus run_reports(ActivityLogState& st, FilterFields& fields, bool billing) {
    announce(st, kMsgProcessingDetail);
    FileLock run_lock;
    if (const RunStatus status = begin_run(st, run_lock); status != RunStatus::kDone) return status;
    const RunParameters p = prepare_run(fields, st.setup, st.match_mode);
    const HeadingFilter heading = heading_filter(p);
    const SummaryKind kind = billing ? SummaryKind::kBilling : SummaryKind::kUsage;
    UsageTotals totals;
    UsageRecords usage(st.rt.machine.disk, p.sort_start_column, st.usage_memory_bytes);
    RunStatus status = guarded([&] {
        Report r = run_report(st);
        const RunStatus s = scan(st, r, p, totals, &usage);
        report_flush(r);
        return s;
    });
    if (status != RunStatus::kDone) return status;

    if (p.name_summary) {
        announce(st, kMsgGeneratingSummary);
        status = guarded([&] {
            const CodePricing pricing = name_summary_pricing(st.names);
            const NameSummary summary =
                name_summary(totals, st.names, p.total_label, billing ? &pricing : nullptr);
            Report r = run_report(st);
            const bool printed = print_name_summary(r, heading, summary, kind);
            report_flush(r);
            return printed && !st.print.printer_failed ? RunStatus::kDone : RunStatus::kInterrupted;
        });
        if (status != RunStatus::kDone) return status;
    }

    if (p.id_summary) {
        announce(st, kMsgSorting);
        status = guarded([&] {
            // The rate a filtered summary is priced by is looked up before the sort.
            const IdPricing by = id_pricing(st.rates, p.filter);
            const CodeLineRates rates = code_line_rates(st.names, by);
            if (!usage.finish()) return RunStatus::kFileMissing;
            show_log_message(st, kMsgGeneratingSummary);
            prompt_tone(st.rt);
            StepWatch watch(st);
            IdSummaryRequest q;
            q.kind = kind;
            q.sort_name = p.sort_name;
            q.sort_start_column = p.sort_start_column;
            q.total_label = p.total_label;
            q.names = &st.names;
            q.rates = billing ? &rates : nullptr;
            q.interrupt_requested = [&watch] { return watch.look(); };
            q.lines_between_polls = kLinesBetweenLooks;
            Report r = run_report(st);
            const IdSummaryEnd end = print_id_summary(usage, r, heading, q);
            report_flush(r);
            if (end == IdSummaryEnd::kMissing) return RunStatus::kFileMissing;
            return end == IdSummaryEnd::kPrinted && !st.print.printer_failed
                       ? RunStatus::kDone
                       : RunStatus::kInterrupted;
        });
    }
    return status;
}

void end_run_abnormally(ActivityLogState& st, RunStatus status) {
    if (status == RunStatus::kLogInUse) {
        show_log_message(st, kMsgLogInUse);
    } else if (status != RunStatus::kFileMissing) {
        Report r(st.rt, st.print);
        report_line(r);
        report_line(r, kInterruptionLine);
        report_form_feed(r);
        show_log_message(st, kMsgInterrupted);
    } else {
        show_log_message(st, kMsgMissingLog);
    }
    error_tone(st.rt);
}

}  // namespace vk::activitylog
