#include "activitylog/reports/id_summary.h"

#include <algorithm>
#include <cstring>

#include "activitylog/rates/decimal.h"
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

// The names a summary's code lines end with, each cut or filled to its 36 characters and
// put side by side once per summary, so that a line takes its name by one copy.
class CodeLineNames {
  public:
    explicit CodeLineNames(const CodeNames& names) {
        text_.reserve((kCodeNumbers + 1) * kNameWidth);
        for (char m = 'A'; m <= 'Z'; ++m) {
            for (char s = '0'; s <= '8'; ++s) append_stored_name(text_, names, std::string{m, s});
        }
        append_stored_name(text_, names, std::string());
    }
    const char* of(char main_code, char sub_code) const {
        return text_.data() + std::size_t{code_number(main_code, sub_code)} * kNameWidth;
    }

  private:
    std::string text_;  // the names of A0 to Z8, then the blanks of anything else
};

// The widest code line whose figures fit their forms: indent, count, hours, amount, two
// blanks and the name.
constexpr std::size_t kIndent = 17;
constexpr std::size_t kFittingCodeLine = kIndent + 5 + 9 + 10 + 2 + kNameWidth;

// A code line put in place in `line` (kFittingCodeLine characters at most) when its figures
// fit their forms, as they nearly always do; its length, or 0 when a figure is too wide for
// its form and the line must be made by the picture forms.
std::size_t put_code_line(char* line, std::int64_t pairs, Thousandths hours,
                          const Thousandths* amount, const char* name) {
    std::memset(line, ' ', kIndent);
    char* at = line + kIndent;
    if (!put_figure<5, 0>(at, pairs) || !put_figure<5, 3>(at, hours) ||
        (amount != nullptr && !put_figure<6, 3>(at, *amount))) {
        return 0;
    }
    *at++ = ' ';
    *at++ = ' ';
    std::memcpy(at, name, kNameWidth);
    return static_cast<std::size_t>(at + kNameWidth - line);
}

// A code line whose figures are too wide for their forms, made by the picture forms.
void append_wide_code_line(std::string& out, std::int64_t pairs, Thousandths hours,
                           const Thousandths* amount, const char* name) {
    out.append(kIndent, ' ');
    append_count_form(out, pairs);
    append_hours_form(out, hours);
    if (amount != nullptr) append_amount_form(out, *amount);
    out += "  ";
    out.append(name, kNameWidth);
}

// The code line of a group added to out.
void append_code_line(std::string& out, const IdGroup& g, const CodeNames& names) {
    const Thousandths* amount = g.amount ? &*g.amount : nullptr;
    std::string name;
    append_stored_name(name, names, g.code);
    char line[kFittingCodeLine];
    const std::size_t length = put_code_line(line, g.pairs, g.hours, amount, name.data());
    if (length > 0) {
        out.append(line, length);
    } else {
        append_wide_code_line(out, g.pairs, g.hours, amount, name.data());
    }
}

// The code line being summed: its code and identification are those of its first line,
// held in place (a line's views last only until the next line is read).
struct OpenCodeLine {
    static constexpr std::size_t kIdWidth = 14;
    char code[kCodeWidth] = {' ', ' '};
    std::size_t code_length = 0;
    char identification[kIdWidth] = {};
    std::size_t id_length = 0;
    std::int64_t pairs = 0;
    Thousandths hours = 0;

    void start(const UsageEntry& e) {
        code_length = std::min(e.code.size(), kCodeWidth);
        std::memcpy(code, e.code.data(), code_length);
        id_length = std::min(e.identification.size(), kIdWidth);
        std::memcpy(identification, e.identification.data(), id_length);
        pairs = 1;
        hours = e.hours;
    }
    bool same_identification(std::string_view id) const {
        // Nearly always 14 characters: compared as a constant width.
        if (id.size() == kIdWidth && id_length == kIdWidth) {
            return std::memcmp(id.data(), identification, kIdWidth) == 0;
        }
        return id == std::string_view(identification, id_length);
    }
    bool same_code(std::string_view c) const {
        if (c.size() == kCodeWidth && code_length == kCodeWidth) {
            return c[0] == code[0] && c[1] == code[1];
        }
        return c == std::string_view(code, code_length);
    }
    std::string_view code_text() const { return {code, code_length}; }
    std::string_view identification_text() const { return {identification, id_length}; }
};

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

    const CodeLineNames names(*request.names);
    OpenCodeLine code_line;
    IdGroup block, grand;
    if (billing) block.amount = grand.amount = 0;
    const std::string dash_line = id_dash_line(request.kind);
    auto print_code_line = [&] {
        Thousandths amount = 0;
        const char c0 = code_line.code_length > 0 ? code_line.code[0] : ' ';
        const char c1 = code_line.code_length > 1 ? code_line.code[1] : ' ';
        if (billing) {
            if (request.rates != nullptr) {
                amount = amount_of(code_line.hours, request.rates->of(c0, c1));
            } else {
                amount = (*request.pricing)(std::string(code_line.code_text()), code_line.hours);
            }
            *block.amount += amount;
            *grand.amount += amount;
        }
        const Thousandths* shown = billing ? &amount : nullptr;
        const char* name = names.of(c0, c1);
        char line[kFittingCodeLine];
        const std::size_t length =
            put_code_line(line, code_line.pairs, code_line.hours, shown, name);
        if (length > 0) {
            report_counted_line(r, std::string_view(line, length));
        } else {
            append_wide_code_line(begin_report_line(r), code_line.pairs, code_line.hours, shown,
                                  name);
            end_counted_report_line(r);
        }
    };
    auto close_block = [&] {
        block.identification.assign(code_line.identification_text());
        report_counted_line(r, dash_line);
        report_counted_line(r, id_block_line(block));
        block.pairs = 0;
        block.hours = 0;
        if (billing) block.amount = 0;
        report_counted_line(r);
    };
    auto read = [&] {
        ++grand.pairs;
        grand.hours += entry.hours;
    };
    // A line that starts a code line, or adds to the open one, goes into its block too.
    auto add_to_block = [&] {
        ++block.pairs;
        block.hours += entry.hours;
    };

    read();
    code_line.start(entry);
    add_to_block();
    // The interrupt request is asked before the second line and then every
    // lines_between_polls-th line, as the scan asks it.
    const int poll_every = std::max(request.lines_between_polls, 1);
    int to_poll = 0;
    for (;;) {
        if (to_poll-- <= 0) {
            to_poll = poll_every - 1;
            if (request.interrupt_requested && request.interrupt_requested()) {
                return IdSummaryEnd::kInterrupted;
            }
        }
        if (r.ps.printer_failed) return IdSummaryEnd::kInterrupted;
        if (!next(entry)) {
            print_code_line();
            close_block();
            break;
        }
        read();
        // The current line's code and identification are those of the code line.
        const bool same_identification = code_line.same_identification(entry.identification);
        if (same_identification && code_line.same_code(entry.code)) {
            ++code_line.pairs;
            code_line.hours += entry.hours;
            add_to_block();
            continue;
        }
        // A group break: the code line ends; the block ends too unless the new line
        // carries the same identification.
        print_code_line();
        if (!same_identification) close_block();
        code_line.start(entry);
        add_to_block();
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
