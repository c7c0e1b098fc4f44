#include "activitylog/reports/id_summary.h"

#include <algorithm>
#include <cstring>

#include "activitylog/reports/summary_forms.h"
#include "activitylog/usage_file.h"
#include "framework/files/item_stream.h"
#include "framework/screen.h"

namespace vk::activitylog {

namespace {

constexpr std::size_t kCodeWidth = 2;
constexpr std::size_t kIdentificationAt = 10;  // 0-based start of the identification
const std::string kNotIdentified = "Not Identified";

Thousandths hours_of(const std::string& line) {
    return decimal_text_value(std::string_view(line).substr(2, 8), 3);
}

// The stored name of a code line's code: the main activity's for sub code "0", the sub
// activity's otherwise; blanks for a code the names do not hold.
void append_stored_name(std::string& out, const CodeNames& names, const std::string& code) {
    const char m = code.size() > 0 ? code[0] : ' ';
    const char s = code.size() > 1 ? code[1] : ' ';
    if (m < 'A' || m > 'Z' || s < '0' || s > '8') {
        out.append(kNameWidth, ' ');
        return;
    }
    const std::string& name =
        names.names[static_cast<std::size_t>(m - 'A')][static_cast<std::size_t>(s - '0')];
    const std::size_t kept = std::min(name.size(), kNameWidth);
    out.append(name, 0, kept);
    out.append(kNameWidth - kept, ' ');
}

// A figure of a code line put in place as its picture form prints it (the form's decimals
// are the value's own, so nothing is rounded), `at` moved past it; false, with `at` where
// it stood, when the figure does not fit the form and its picture is wider.
template <int kIntegerPositions, int kDecimals>
bool put_figure(char*& at, std::int64_t value) {
    static_assert(kDecimals == 0 || kDecimals == 3);
    // The digits go two at a time from this table of "00" to "99".
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    constexpr std::size_t kWidth = kIntegerPositions + (kDecimals > 0 ? 1 + kDecimals : 0);
    char* const end = at + kWidth;
    char* p = end;
    std::uint64_t digits =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The form is blanks where no digit or sign stands; they go first, the figure over them.
    std::memset(at, ' ', kWidth);
    if constexpr (kDecimals == 3) {
        const std::uint64_t fraction = digits % 1000;
        digits /= 1000;
        p -= 4;
        p[0] = '.';
        p[1] = static_cast<char>('0' + fraction / 100);
        std::memcpy(p + 2, kPairs + 2 * (fraction % 100), 2);
    }
    while (digits >= 100 && p - at >= 2) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (digits % 100), 2);
        digits /= 100;
    }
    do {
        if (p == at) return false;
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (digits > 0);
    if (value < 0) {
        if (p == at) return false;
        *--p = '-';
    }
    at = end;
    return true;
}

// A code line added to out: one for nearly every usage line read, so its figures are put
// in place in one buffer where they fit their forms, as they nearly always do.
void append_code_line(std::string& out, const IdGroup& g, const CodeNames& names) {
    constexpr std::size_t kIndent = 17;
    char figures[kIndent + 5 + 9 + 10 + 2];
    std::memset(figures, ' ', kIndent);
    char* at = figures + kIndent;
    if (put_figure<5, 0>(at, g.pairs) && put_figure<5, 3>(at, g.hours) &&
        (!g.amount || put_figure<6, 3>(at, *g.amount))) {
        *at++ = ' ';
        *at++ = ' ';
        out.append(figures, static_cast<std::size_t>(at - figures));
    } else {
        out.append(kIndent, ' ');
        append_count_form(out, g.pairs);
        append_hours_form(out, g.hours);
        if (g.amount) append_amount_form(out, *g.amount);
        out += "  ";
    }
    append_stored_name(out, names, g.code);
}

// Adds a usage line to a group's sums.
void add_line(IdGroup& g, const UsageEntry& e) {
    if (g.pairs == 0) {
        g.code.assign(e.code);
        g.identification.assign(e.identification);
    }
    ++g.pairs;
    g.hours += e.hours;
}

// Prints the summary of the usage lines `next` gives in order, grouped.
template <class NextLine>
IdSummaryEnd print_grouped(Report& r, const HeadingFilter& heading, const IdSummaryRequest& request,
                           NextLine next) {
    UsageEntry entry;
    // A range without pairs prints nothing at all, not even the heading.
    if (!next(entry)) return IdSummaryEnd::kMissing;

    const bool billing = request.kind == SummaryKind::kBilling;
    const SummaryColumns columns = summary_columns(request.kind);
    r.title = id_summary_title(request.sort_name);
    print_run_heading(r, heading);
    report_line(r, billing ? blanks(26) + "BILL" + blanks(5) + "BILL" : std::string());
    report_line(r, "   " + fit(trim(request.sort_name), 14) + "  REC    HOURS  " + columns.h2 +
                       "========== ACTIVITY NAME ===========");
    report_line(r, blanks(request.sort_start_column + 2) + "+");
    start_report_body(r);

    IdGroup code_line, block, grand;
    if (billing) code_line.amount = block.amount = grand.amount = 0;
    const std::string dash_line = id_dash_line(request.kind);
    auto print_code_line = [&] {
        if (billing) {
            code_line.amount = (*request.pricing)(code_line.code, code_line.hours);
            *block.amount += *code_line.amount;
            *grand.amount += *code_line.amount;
        }
        append_code_line(begin_report_line(r), code_line, *request.names);
        end_counted_report_line(r);
        code_line.pairs = 0;
        code_line.hours = 0;
        code_line.amount.reset();
        if (billing) code_line.amount = 0;
    };
    auto close_block = [&] {
        report_counted_line(r, dash_line);
        report_counted_line(r, id_block_line(block));
        block = IdGroup{};
        if (billing) block.amount = 0;
        report_counted_line(r);
    };
    auto read = [&] {
        ++grand.pairs;
        grand.hours += entry.hours;
    };

    read();
    add_line(code_line, entry);
    add_line(block, entry);
    for (;;) {
        if (request.interrupt_requested && request.interrupt_requested()) {
            return IdSummaryEnd::kInterrupted;
        }
        if (r.ps.printer_failed) return IdSummaryEnd::kInterrupted;
        if (!next(entry)) {
            print_code_line();
            close_block();
            break;
        }
        read();
        // The current line's code and identification are those of the code line.
        const bool same_identification = entry.identification == code_line.identification;
        if (same_identification && entry.code == code_line.code) {
            add_line(code_line, entry);
            add_line(block, entry);
            continue;
        }
        // A group break: the code line ends; the block ends too unless the new line
        // carries the same identification.
        print_code_line();
        if (!same_identification) close_block();
        add_line(code_line, entry);
        add_line(block, entry);
    }
    report_counted_line(r, dash_line);
    report_counted_line(r, id_total_line(grand, request.total_label));
    return IdSummaryEnd::kPrinted;
}

// The end of a summary: once it is printed whole, its work files go and its page ends.
template <class RemoveWorkFiles>
IdSummaryEnd summary_ended(IdSummaryEnd end, Report& r, RemoveWorkFiles remove_work_files) {
    if (end != IdSummaryEnd::kPrinted) return end;
    remove_work_files();
    report_form_feed(r);
    return r.ps.printer_failed ? IdSummaryEnd::kInterrupted : IdSummaryEnd::kPrinted;
}

}  // namespace

std::string id_summary_title(const std::string& sort_name) {
    return centred(trim(sort_name) + " SUMMARY REPORT", kReportTitleWidth);
}

std::string id_code_line(const IdGroup& g, const CodeNames& names) {
    std::string out;
    append_code_line(out, g, names);
    return out;
}

std::string id_block_line(const IdGroup& g) {
    const bool unidentified = g.identification == blanks(14);
    return "   " + (unidentified ? kNotIdentified : g.identification) + count_form(g.pairs) +
           hours_form(g.hours) + (g.amount ? amount_form(*g.amount) : "");
}

std::string id_dash_line(SummaryKind kind) {
    return "   --------------  ---  -------  " + summary_columns(kind).h3 +
           "------------------------------------";
}

std::string id_total_line(const IdGroup& g, const std::string& total_label) {
    return blanks(17) + count_form(g.pairs) + hours_form(g.hours) +
           (g.amount ? amount_form(*g.amount) + "  " : "  ") + total_label;
}

IdSummaryEnd print_id_summary(DosFs& disk, Report& r, const HeadingFilter& heading,
                              const IdSummaryRequest& request) {
    if (!disk.find_first(kSortedUsageFile)) return IdSummaryEnd::kMissing;
    // The run's own sorted file: a link put in its place is not read through.
    ItemStream in{DosReadStream(disk, kSortedUsageFile, LinkUse::kRefuse)};
    StreamItem item;
    // Two lines in turn, so that the views of the line read last stay valid.
    std::string lines[2];
    int current = 0;
    const IdSummaryEnd end = print_grouped(r, heading, request, [&](UsageEntry& e) {
        if (!in.next(item)) return false;
        current ^= 1;
        std::string& line = lines[current];
        line.assign(item.text, 0, kUsageLineWidth);
        line.resize(kUsageLineWidth, ' ');
        e.code = std::string_view(line).substr(0, kCodeWidth);
        e.identification = std::string_view(line).substr(kIdentificationAt);
        e.hours = hours_of(line);
        return true;
    });
    return summary_ended(end, r, [&disk] { remove_usage_files(disk); });
}

IdSummaryEnd print_id_summary(UsageRecords& usage, Report& r, const HeadingFilter& heading,
                              const IdSummaryRequest& request) {
    const IdSummaryEnd end =
        print_grouped(r, heading, request, [&usage](UsageEntry& e) { return usage.next(e); });
    return summary_ended(end, r, [&usage] { usage.remove_work_file(); });
}

}  // namespace vk::activitylog
