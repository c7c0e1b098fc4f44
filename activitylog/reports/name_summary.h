#pragma once
// The activity name summary: every activity code used in the range with its pairs,
// hours and share of all hours, grouped by main activity, built as data first and then
// printed. On the usage/billing screen every line also carries an amount.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activitylog/reports/run_heading.h"
#include "activitylog/reports/usage_totals.h"
#include "framework/files/code_names.h"
#include "framework/files/exact_numbers.h"
#include "framework/report.h"

namespace vk::activitylog {

// Which summary screen runs: the usage report, or the usage/billing report with amounts.
enum class SummaryKind { kUsage, kBilling };

// The column head texts of a summary kind.
struct SummaryColumns {
    std::string h1;  // "    " or "BILL"
    std::string h2;  // "" or "  AMOUNT  "
    std::string h3;  // "" or "--------  "
};
SummaryColumns summary_columns(SummaryKind kind);

// Percentages of all hours per code, in tenths: each share rounded half up (a negative
// one in its magnitude), then the largest share (the first of equal ones, in the order
// A0, A1, ... Z8) takes what the rounded shares miss of 100.0. All 0 when the total hours
// are 0.
using Percentages = std::array<std::array<std::int64_t, kSubCodes>, kMainCodes>;
Percentages percentages(const UsageTotals& totals);

struct NameLine {
    char main_code = 'A';
    int sub_code = 0;  // the section line of a main activity has 0 here too
    std::int64_t pairs = 0;
    Thousandths hours = 0;
    std::int64_t percent_tenths = 0;
    std::string name;                   // 36 characters, or the total label
    std::optional<Thousandths> amount;  // usage/billing: the priced amount
};

struct NameSection {
    std::vector<NameLine> codes;  // one line per sub code used, in order
    NameLine total;               // the section line, with the main activity's name
};

struct NameSummary {
    std::vector<NameSection> sections;  // main activities used, "A" to "Z"
    NameLine total;                     // every pair, with the total label as its name
};

// The name a code's line shows (36 characters): the two codes outside the menu have fixed
// names for every sub code; the others the name of the main or sub activity. main is 0
// for "A" to 25 for "Z".
std::string line_name(const CodeNames& names, int main, int sub);

// The amount of a code's hours, in thousandths; called once per code line.
using CodePricing = std::function<Thousandths(char main_code, int sub_code, Thousandths hours)>;

// The summary of a run's totals. With pricing, every code line gets its amount and the
// section and grand amounts are the sums of the line amounts.
NameSummary name_summary(const UsageTotals& totals, const CodeNames& names,
                         const std::string& total_label, const CodePricing* pricing = nullptr);

// The printed lines, each without its line end.
std::string name_code_line(const NameLine& line);
std::string name_section_line(const NameLine& line);
std::string name_total_line(const NameLine& line);
std::string name_dash_line(SummaryKind kind);
// The two column head lines.
std::string name_head_line_1(SummaryKind kind);
std::string name_head_line_2(SummaryKind kind);

inline const std::string kNameSummaryTitle = "     ACTIVITY NAME SUMMARY REPORT      ";

// Prints the summary on its own pages: the heading, every section and the total line,
// then a form feed. Stops at the next line or section once the printer has failed, and
// returns false then (the run is interrupted); true when it printed everything.
bool print_name_summary(Report& r, const HeadingFilter& heading, const NameSummary& summary,
                        SummaryKind kind);

}  // namespace vk::activitylog
