#include "activitylog/run/scan.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "activitylog/reports/run_heading.h"
#include "activitylog/run/log_copy.h"
#include "activitylog/run/pair_selection.h"
#include "activitylog/usage_file.h"
#include "framework/files/log_files.h"
#include "framework/files/log_line.h"
#include "framework/files/pair_hours.h"

namespace vk::activitylog {

namespace {

// A plain line of 20 to 34 characters, which the stream lets be read 64 characters far,
// filled with blanks to 34 in `out` as normalising would: its first 18 characters are
// always its own, the next 16 taken or blanked together. What the readers of a waiting
// activity line read at once, the date and time from column 3 and the identification
// from column 21, comes from one write each, which the processor hands on at once.
void pad_plain_line(std::string_view text, char* out) {
    static_assert(ItemStream::kPlainLineReadable >= kLogLineWidth && kLogLineWidth == 34);
    const std::size_t n = text.size();
    const char* in = text.data();
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi8(' ');
    const auto padded = [in, n, blanks](int from) {
        const __m128i places =
            _mm_add_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                         _mm_set1_epi8(static_cast<char>(from)));
        const __m128i own = _mm_cmplt_epi8(places, _mm_set1_epi8(static_cast<char>(n)));
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + from));
        return _mm_or_si128(_mm_and_si128(own, chars), _mm_andnot_si128(own, blanks));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), padded(16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 18), padded(18));
#else
    std::memset(out, ' ', kLogLineWidth);
    std::memcpy(out, in, n);
#endif
}

std::string_view padded_line(std::string_view text, char (&out)[kLogLineWidth]) {
    pad_plain_line(text, out);
    return std::string_view(out, kLogLineWidth);
}

// The detail line of a plain line (20 to 34 characters, which the stream lets be read 64
// characters far) put in place from the line where it lies, all kPlainPrintLine
// characters of it: the indent, then the line as write_print_line shows its normalised
// form, the identification filled with blanks.
constexpr std::size_t kPlainPrintLine = 3 + 39;
void write_plain_print_line(char* out, std::string_view text) {
    const char* in = text.data();
    std::memcpy(out, "        ", 8);
    out[3] = in[0];
    out[5] = in[1];
    std::memcpy(out + 8, in + 2, 8);    // MM-DD- and two characters the year replaces
    std::memcpy(out + 14, in + 10, 2);  // YY
    std::memcpy(out + 16, "  ", 2);
    std::memcpy(out + 18, in + 12, 8);  // HH:MM:SS
    // Two blanks, then the identification: the line's characters from column 21 on,
    // blanks past its end.
#if defined(__SSE2__)
    const __m128i places =
        _mm_setr_epi8(127, 127, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33);
    const __m128i own = _mm_cmplt_epi8(places, _mm_set1_epi8(static_cast<char>(text.size())));
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 18));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + 26),
        _mm_or_si128(_mm_and_si128(own, chars), _mm_andnot_si128(own, _mm_set1_epi8(' '))));
#else
    const std::size_t own = text.size() - kShortestLogLine;
    std::memset(out + 26, ' ', 2 + kIdentificationWidth);
    std::memcpy(out + 28, in + 20, own);
#endif
}

// The scan's state between two lines: the selection with its waiting activity line, and
// the files a run writes.
struct Scan {
    DosFs& disk;
    Report& r;
    const RunParameters& p;
    UsageTotals& totals;
    std::optional<LogCopy> copy;            // mode D: the new log
    std::optional<SequentialWriter> usage;  // identification summary: the usage lines
    UsageRecords* records = nullptr;        // or the same as records
    PairSelection selection;
    std::string usage_line;  // a line of VKX-S003, built in place

    void keep() {
        if (copy) copy->record_kept();
    }
    // A selected line as the report prints it; in a delete run every one is marked.
    void print_selected(std::string_view line) {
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
    // The same for a plain line of a report run, taken where it lies. The line is made
    // in the printer's block itself, first as long as it will be, then written over: a
    // line built elsewhere and copied there would be read back before the many small
    // writes that built it have settled, which holds the processor up.
    void print_plain_selected(std::string_view text) {
        static constexpr char kRoom[kPlainPrintLine + 1] = {};
        std::string& block = begin_report_line(r);
        block.append(kRoom, kPlainPrintLine);
        write_plain_print_line(block.data() + block.size() - kPlainPrintLine, text);
        end_counted_report_line(r);
    }
    void print_missing() { report_counted_line(r, kMissingRecordLine); }

    // A line the selection took: printed, and counted when it completes a pair. `line` is
    // normalised, or a plain line whose first kShortestLogLine characters are its
    // normalised form's (all that the hours of a pair read), which `print` prints.
    template <class Print>
    void selected(LineTake take, std::string_view line, Print print) {
        if (copy) copy->record_deleted();
        // A pair cut short: the waiting activity line, or the lone end line, lacks its other.
        if ((take == LineTake::kReopened || take == LineTake::kLoneEnd) && p.detail) {
            print_missing();
        }
        if (p.detail) print(line);
        if (take != LineTake::kCompleted) return;
        const std::string& activity = selection.activity_line();
        if (records) {
            const Thousandths h = pair_hours_value(activity, line);
            totals.add(activity[0], activity[1], h);
            records->add(activity[0], activity[1], std::string_view(activity).substr(20), h);
        } else if (usage) {
            const PairHours h = pair_hours(activity, line);
            totals.add(activity[0], activity[1], h.value);
            usage_line_into(usage_line, activity, h.text);
            usage->write_line(usage_line);
        } else if (p.name_summary || p.id_summary) {
            totals.add(activity[0], activity[1], pair_hours_value(activity, line));
        }
    }
};

}  // namespace

namespace {

// A report run that prints the name summary alone needs no more of a line than its codes,
// date and time, and the identification only for the filter and the line shown: each
// plain line is taken where it lies in the stream's buffer, filled out only where that
// counts, and the hours of a pair read from the end line in place. Every other line is
// read and normalised as the general scan reads it, and polls and the line shown after
// each are as there.
ScanEnd scan_for_name_summary(ItemStream& log, Report& r, const RunParameters& p,
                              UsageTotals& totals, const ScanHooks& hooks) {
    PairSelection selection(p);
    StreamItem item;
    std::string_view text;
    std::string general;
    const int poll_every = std::max(hooks.lines_between_polls, 1);
    for (;;) {
        if (hooks.interrupt_requested && hooks.interrupt_requested()) return ScanEnd::kInterrupted;
        if (r.ps.printer_failed) return ScanEnd::kInterrupted;
        // The lines up to the next poll, the first of them shown.
        for (int left = poll_every; left > 0; --left) {
            std::string_view line;
            LineTake take;
            if (log.next_plain_line(text)) {
                if (text.size() < kShortestLogLine || text.size() > kLogLineWidth) continue;
                if (left == poll_every && hooks.show_line) {
                    char plain[kLogLineWidth];
                    hooks.show_line(std::string(padded_line(text, plain)));
                }
                line = text;
                take = selection.take_line(text, [text](char* out) { pad_plain_line(text, out); });
            } else {
                if (!log.next(item, text)) return ScanEnd::kDone;
                if (!normalise_into(text, item.length, general)) continue;
                line = general;
                if (left == poll_every && hooks.show_line) hooks.show_line(general);
                take = selection.take(line);
            }
            if (take == LineTake::kCompleted) {
                const std::string& activity = selection.activity_line();
                totals.add(activity[0], activity[1], pair_hours_value(activity, line));
            } else if (take == LineTake::kAfterRange) {
                // The log is in date order: the run has read its whole range.
                return ScanEnd::kDone;
            }
        }
    }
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
    if (p.name_summary && !p.detail && !p.id_summary && !p.delete_mode) {
        const ScanEnd end = scan_for_name_summary(*log, r, p, totals, hooks);
        if (end == ScanEnd::kDone) report_flush(r);
        return end;
    }
    Scan s{disk, r, p, totals, std::nullopt, std::nullopt, nullptr, PairSelection(p), {}};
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

    StreamItem item;
    std::string_view text;  // the item's characters, read in place where they can be
    std::string general;    // a line read the general way, normalised
    const int poll_every = std::max(hooks.lines_between_polls, 1);
    int to_poll = 0;  // lines read before the next poll
    for (;;) {
        const bool polled = to_poll-- <= 0;
        if (polled) {
            to_poll = poll_every - 1;
            if (hooks.interrupt_requested && hooks.interrupt_requested()) {
                return ScanEnd::kInterrupted;
            }
        }
        if (r.ps.printer_failed) return ScanEnd::kInterrupted;
        // A delete run follows every item's place in the log; a report run takes nearly
        // every line where it lies in the stream's buffer, filled with blanks to its 34
        // characters only where that counts, as normalising would (a plain line has no
        // leading blanks).
        if (!s.copy && log->next_plain_line(text)) {
            if (text.size() < kShortestLogLine || text.size() > kLogLineWidth) continue;
            if (polled && hooks.show_line) {
                char plain[kLogLineWidth];
                hooks.show_line(std::string(padded_line(text, plain)));
            }
            const LineTake take =
                s.selection.take_line(text, [text](char* out) { pad_plain_line(text, out); });
            // The log is in date order: a report run has read its whole range.
            if (take == LineTake::kAfterRange) break;
            if (take != LineTake::kBeforeRange && take != LineTake::kUncountable &&
                take != LineTake::kNotMatching) {
                s.selected(take, text, [&s](std::string_view t) { s.print_plain_selected(t); });
            }
            continue;
        }
        if (!log->next(item, text)) break;
        if (s.copy) s.copy->item_read(item);
        if (!normalise_into(text, item.length, general)) continue;
        const std::string_view line = general;
        if (polled && hooks.show_line) hooks.show_line(general);

        const LineTake take = s.selection.take(line);
        if (take == LineTake::kAfterRange && !p.delete_mode) {
            // The log is in date order: a report run has read its whole range.
            break;
        }
        switch (take) {
            case LineTake::kBeforeRange:
            case LineTake::kAfterRange:
            case LineTake::kUncountable:
            case LineTake::kNotMatching:
                s.keep();
                break;
            default:
                s.selected(take, line, [&s](std::string_view l) { s.print_selected(l); });
                break;
        }
    }

    // The shell's own time is still open while the log is read: not an error.
    if (s.selection.pending() && p.detail && s.selection.activity_line()[0] != 'Z') {
        s.print_missing();
    }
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
