/*
 * Turns the usage totals by main and sub code into a summary of sections and prints it.
 * name_summary takes each code's share from percentages, then adds lines into section totals and
 * those into the final total, so the printed figures add up. print_name_summary sends the finished
 * summary through the line builders, whose heads and dashes depend on the kind while the amounts
 * depend on whether the summary was priced; the two have to agree or the columns shift.
 */
#include "activitylog/reports/name_summary.h"

#include "activitylog/reports/summary_forms.h"
#include "framework/screen.h"

namespace vk::activitylog {

namespace {

std::string percent_form(std::int64_t tenths) {
    return picture(tenths, 1, 3, 1);
}

// Two blanks on the usage report; the amount and two blanks on the usage/billing report.
std::string amount_column(const NameLine& line) {
    return line.amount ? amount_form(*line.amount) + "  " : "  ";
}

}  // namespace

// Main codes Y and Z (24 and 25) carry the name of sub code 0 on every line, whatever sub code is
// asked for.
std::string line_name(const CodeNames& names, int main, int sub) {
    const char m = static_cast<char>('A' + main);
    if (m == 'Y' || m == 'Z') return code_name(names, m, 0);
    return code_name(names, m, sub);
}

// The second and third texts are as wide as each other, 10 characters, and empty on the usage
// report so that the activity name moves left; the first keeps its 4 characters on both.
SummaryColumns summary_columns(SummaryKind kind) {
    if (kind == SummaryKind::kBilling) return {"BILL", "  AMOUNT  ", "--------  "};
    return {"    ", "", ""};
}

// Shares are rounded one by one, so their sum can miss 1000; the largest share takes the
// difference. Three codes of equal hours get 333 each, 999 together, and the first becomes 334.
Percentages percentages(const UsageTotals& totals) {
    Percentages pct{};
    // Without hours there is nothing to divide by, and all shares stay zero.
    if (totals.hours == 0) return pct;
    std::int64_t sum = 0;
    int best_m = -1, best_s = -1;
    std::int64_t best = 0;
    for (int m = 0; m < kMainCodes; ++m) {
        for (int s = 0; s < kSubCodes; ++s) {
            // Tenths of a percent: hours x 1000 / total hours.
            const std::int64_t p = divide_half_up(totals.at(m, s).hours * 1000, totals.hours);
            pct[static_cast<std::size_t>(m)][static_cast<std::size_t>(s)] = p;
            sum += p;
            // Strictly greater, so among equal shares the first in code order takes the
            // correction.
            if (p > best) {
                best = p;
                best_m = m;
                best_s = s;
            }
        }
    }
    // With no share above zero there is no line to correct.
    if (best_m >= 0) {
        pct[static_cast<std::size_t>(best_m)][static_cast<std::size_t>(best_s)] += 1000 - sum;
    }
    return pct;
}

NameSummary name_summary(const UsageTotals& totals, const CodeNames& names,
                         const std::string& total_label, const CodePricing* pricing) {
    const Percentages pct = percentages(totals);
    NameSummary out;
    out.total.name = total_label;
    // The amount must hold a zero before anything is added through it; left empty, it makes the
    // line builders leave the amount out.
    if (pricing != nullptr) out.total.amount = 0;
    for (int m = 0; m < kMainCodes; ++m) {
        NameSection section;
        section.total.main_code = static_cast<char>('A' + m);
        section.total.name = line_name(names, m, 0);
        if (pricing != nullptr) section.total.amount = 0;
        for (int s = 0; s < kSubCodes; ++s) {
            const CodeUsage& u = totals.at(m, s);
            // Pairs decide, not hours: a code with pairs but zero hours still gets its line.
            if (u.pairs == 0) continue;
            NameLine line;
            line.main_code = static_cast<char>('A' + m);
            line.sub_code = s;
            line.pairs = u.pairs;
            line.hours = u.hours;
            line.percent_tenths = pct[static_cast<std::size_t>(m)][static_cast<std::size_t>(s)];
            line.name = line_name(names, m, s);
            if (pricing != nullptr) {
                line.amount = (*pricing)(line.main_code, s, u.hours);
                *section.total.amount += *line.amount;
            }
            section.total.pairs += line.pairs;
            section.total.hours += line.hours;
            section.total.percent_tenths += line.percent_tenths;
            // Moved last, once the section total has taken its figures.
            section.codes.push_back(std::move(line));
        }
        // A main code without lines gets no section, so no dashes or zero total are printed for
        // it.
        if (section.codes.empty()) continue;
        out.total.pairs += section.total.pairs;
        out.total.hours += section.total.hours;
        out.total.percent_tenths += section.total.percent_tenths;
        if (pricing != nullptr) *out.total.amount += *section.total.amount;
        out.sections.push_back(std::move(section));
    }
    return out;
}

std::string name_code_line(const NameLine& line) {
    return std::string("   ") + line.main_code + " " + static_cast<char>('0' + line.sub_code) +
           count_form(line.pairs) + hours_form(line.hours) + "  " +
           percent_form(line.percent_tenths) + amount_column(line) + line.name;
}

// The six blanks stand where a code line has its indent, main code, blank and sub code, which
// keeps the figures in their columns.
std::string name_section_line(const NameLine& line) {
    return "      " + count_form(line.pairs) + hours_form(line.hours) + "  " +
           percent_form(line.percent_tenths) + amount_column(line) + line.name;
}

std::string name_total_line(const NameLine& line) {
    return name_section_line(line);
}

std::string name_dash_line(SummaryKind kind) {
    return "   ---  ---  -------  -----  " + summary_columns(kind).h3 +
           "----------------------------------------";
}

std::string name_head_line_1(SummaryKind kind) {
    const SummaryColumns c = summary_columns(kind);
    return "   M S         " + c.h1 + "   PCT      " + c.h1;
}

std::string name_head_line_2(SummaryKind kind) {
    return "   M M  REC    HOURS  HOURS  " + summary_columns(kind).h2 +
           "============ ACTIVITY NAME =============";
}

// False means the printer failed, perhaps with part of the report already out.
bool print_name_summary(Report& r, const HeadingFilter& heading, const NameSummary& summary,
                        SummaryKind kind) {
    r.title = kNameSummaryTitle;
    print_run_heading(r, heading);
    report_line(r, name_head_line_1(kind));
    report_line(r, name_head_line_2(kind));
    report_line(r);
    start_report_body(r);
    for (const NameSection& section : summary.sections) {
        if (r.ps.printer_failed) return false;
        for (const NameLine& line : section.codes) {
            if (r.ps.printer_failed) return false;
            report_counted_line(r, name_code_line(line));
        }
        report_counted_line(r, name_dash_line(kind));
        report_counted_line(r, name_section_line(section.total));
        report_counted_line(r);
    }
    if (r.ps.printer_failed) return false;
    report_counted_line(r, name_dash_line(kind));
    report_counted_line(r, name_total_line(summary.total));
    report_form_feed(r);
    // Asked once more, as the last lines or the form feed may have failed.
    return !r.ps.printer_failed;
}

}  // namespace vk::activitylog
