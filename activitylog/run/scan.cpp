#include "activitylog/run/scan.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "activitylog/log_files.h"
#include "activitylog/log_line.h"
#include "activitylog/pair_hours.h"
#include "activitylog/reports/run_heading.h"
#include "activitylog/run/log_copy.h"
#include "activitylog/usage_file.h"

namespace vk::activitylog {

namespace {

// The scan's state between two lines: the pending activity line (slot 0) and whether
// the next selected line completes its pair (slot 1).
struct Scan {
    DosFs& disk;
    Report& r;
    const RunParameters& p;
    UsageTotals& totals;
    std::optional<LogCopy> copy;            // mode D: the new log
    std::optional<SequentialWriter> usage;  // identification summary: the usage lines
    UsageRecords* records = nullptr;        // or the same as records
    bool match = false;
    bool pending = false;  // slot index 1: an activity line waits for its end line
    std::string slot0;
    std::string text;  // a printed or written line, built in place

    void keep() {
        if (copy) copy->record_kept();
    }
    // A selected line as the report prints it; in a delete run every one is marked.
    void print_selected(const std::string& line) {
        // Built whole and added to the printer's block at once.
        constexpr std::string_view kIndent = "   ", kDeleted = "  DELETE";
        char printed[kIndent.size() + 39 + kDeleted.size()];
        std::memcpy(printed, kIndent.data(), kIndent.size());
        write_print_line(printed + kIndent.size(), line);
        std::memcpy(printed + kIndent.size() + 39, kDeleted.data(), kDeleted.size());
        const std::size_t length = kIndent.size() + 39 + (p.delete_mode ? kDeleted.size() : 0);
        begin_report_line(r).append(printed, length);
        end_counted_report_line(r);
    }
    void print_missing() { report_counted_line(r, kMissingRecordLine); }

    // The line just put into slot 0.
    void slot_step(const std::string& line) {
        if (!is_end_line(line)) {
            if (p.detail) print_selected(line);
            slot0 = line;
            pending = true;
            return;
        }
        // An end line without its activity line.
        if (p.detail) {
            print_missing();
            print_selected(line);
            match = false;
        }
        pending = false;
    }

    void select(const std::string& line) {
        if (copy) copy->record_deleted();
        if (!pending) return slot_step(line);
        if (!is_end_line(line)) {
            // The pending activity line has no end line.
            if (p.detail) print_missing();
            return slot_step(line);
        }
        if (p.detail) print_selected(line);
        if (records) {
            const Thousandths h = pair_hours_value(slot0, line);
            totals.add(slot0[0], slot0[1], h);
            records->add(slot0[0], slot0[1], std::string_view(slot0).substr(20), h);
        } else if (usage) {
            const PairHours h = pair_hours(slot0, line);
            totals.add(slot0[0], slot0[1], h.value);
            usage_line_into(text, slot0, h.text);
            usage->write_line(text);
        } else if (p.name_summary || p.id_summary) {
            totals.add(slot0[0], slot0[1], pair_hours_value(slot0, line));
        }
        match = false;
        pending = false;
    }
};

// Lines whose codes name no activity cannot be counted; the main menu program never
// writes them, and the scan passes over them as it passes over lines outside the range.
bool countable_codes(const std::string& line) {
    return is_end_line(line) || UsageTotals::countable(line[0], line[1]);
}

// A date key (YYMMDD) as one number whose order is the order of the keys as text: its six
// characters, as unsigned codes, from the most significant byte down.
std::uint64_t key_number(const char (&key)[6]) {
    std::uint64_t n = 0;
    for (const char c : key) n = n << 8 | static_cast<unsigned char>(c);
    return n;
}
std::uint64_t line_key_number(const std::string& line) {
    const char key[6] = {line[10], line[11], line[2], line[3], line[5], line[6]};
    return key_number(key);
}
std::uint64_t range_key_number(const std::string& range_key) {
    char key[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < 6 && i < range_key.size(); ++i) key[i] = range_key[i];
    return key_number(key);
}

}  // namespace

std::string scan_message_text(const std::string& line) {
    return "  " + line.substr(0, 2) + " " + line.substr(2, 10) + " " + line.substr(12, 8) + " " +
           line.substr(20, 14) + "  ";
}

ScanEnd scan_log(DosFs& disk, Report& r, const RunParameters& p, UsageTotals& totals,
                 const ScanHooks& hooks) {
    return scan_log(disk, r, p, totals, nullptr, hooks);
}

ScanEnd scan_log(DosFs& disk, Report& r, const RunParameters& p, UsageTotals& totals,
                 UsageRecords* usage, const ScanHooks& hooks) {
    std::optional<ItemStream> log = open_log(disk);
    if (!log) return ScanEnd::kMissingLog;
    Scan s{disk, r, p, totals, std::nullopt, std::nullopt, nullptr, false, false, {}, {}};
    if (p.delete_mode) s.copy.emplace(disk);
    if (p.id_summary && !p.delete_mode) {
        if (usage != nullptr) {
            s.records = usage;
        } else {
            s.usage.emplace(open_usage_file(disk));
        }
    }

    if (p.detail) {
        r.title = p.delete_mode ? kDeletionReportTitle : kDetailReportTitle;
        print_run_heading(r, heading_filter(p));
        report_line(r, "   M S");
        report_line(r, "   M M    DATE      TIME    IDENTIFICATION");
        report_line(r);
        start_report_body(r);
    }

    const std::uint64_t from_key = range_key_number(p.from_key);
    const std::uint64_t thru_key = range_key_number(p.thru_key);
    StreamItem item;
    std::string_view text;  // the item's characters, read in place where they can be
    std::string line;
    for (;;) {
        if (hooks.interrupt_requested && hooks.interrupt_requested()) return ScanEnd::kInterrupted;
        if (r.ps.printer_failed) return ScanEnd::kInterrupted;
        if (!log->next(item, text)) break;
        if (s.copy) s.copy->item_read(item);
        if (!normalise_into(text, item.length, line)) continue;
        if (hooks.show_line) hooks.show_line(line);

        const std::uint64_t key = line_key_number(line);
        if (key < from_key) {
            s.keep();
            continue;
        }
        if (key > thru_key) {
            // The log is in date order: a report run has read its whole range.
            if (!p.delete_mode) break;
            s.keep();
            continue;
        }
        if (!countable_codes(line)) {
            s.keep();
            continue;
        }
        if (p.filter.active) {
            if (id_filter_matches(p.filter, line)) s.match = true;
            if (!s.match) {
                s.keep();
                continue;
            }
        }
        s.select(line);
    }

    // The shell's own time is still open while the log is read: not an error.
    if (s.pending && p.detail && s.slot0[0] != 'Z') s.print_missing();
    if (p.detail) report_form_feed(r);
    report_flush(r);
    if (s.copy) {
        s.copy->finish();
        // The deletion report is all that is left of the lines deleted: the log is
        // replaced only once the whole report has reached the printer, the job's end
        // included (a print command may fail only when its input is closed).
        end_print_job(r.rt, r.ps);
        if (r.ps.printer_failed) return ScanEnd::kInterrupted;
        log.reset();
        s.copy->replace_log();
    }
    if (s.usage) s.usage->close();
    return ScanEnd::kDone;
}

}  // namespace vk::activitylog
