#pragma once
// The identification summary: the usage lines sorted from the sort start column within
// the identification, read back in order and grouped: a code line for each run of lines
// with the same activity code and identification, a block for each run of one
// identification, and a final total of every line read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "activitylog/reports/code_line_rates.h"
#include "activitylog/reports/name_summary.h"
#include "activitylog/reports/run_heading.h"
#include "activitylog/usage_records.h"
#include "framework/files/code_names.h"
#include "framework/files/exact_numbers.h"
#include "framework/report.h"
#include "platform/dos_fs.h"

namespace vk::activitylog {

// The figures of one printed group.
struct IdGroup {
    std::string code;            // activity code of a code line ("C3")
    std::string identification;  // 14 characters
    std::int64_t pairs = 0;
    Thousandths hours = 0;
    std::optional<Thousandths> amount;  // usage/billing only
};

// The amount of a code line's hours, from its activity code ("C3").
using CodeLinePricing = std::function<Thousandths(const std::string& code, Thousandths hours)>;

struct IdSummaryRequest {
    SummaryKind kind = SummaryKind::kUsage;
    std::string sort_name;  // the field's 14 characters ("IDENTIFICATION" for a blank one)
    int sort_start_column = 1;
    std::string total_label;
    const CodeNames* names = nullptr;
    // kBilling: the rate of each code line by its code, the line's amount worked out here;
    // else the amount of each from `pricing`.
    const CodeLineRates* rates = nullptr;
    const CodeLinePricing* pricing = nullptr;
    // Polled before a line is read, every lines_between_polls-th line from the second on
    // (1: before each line): true when the user asked the run to stop.
    std::function<bool()> interrupt_requested;
    int lines_between_polls = 1;
};

enum class IdSummaryEnd {
    kPrinted,      // the summary is printed and both work files are gone
    kInterrupted,  // an interrupt request or a printer error stopped it
    kMissing,      // the sorted work file is missing or holds no line; nothing printed
};

// The title: the sort name without its outer blanks and " SUMMARY REPORT", centred in 39.
std::string id_summary_title(const std::string& sort_name);

// The printed lines, each without its line end.
std::string id_code_line(const IdGroup& g, const CodeNames& names);
std::string id_block_line(const IdGroup& g);
std::string id_dash_line(SummaryKind kind);
std::string id_total_line(const IdGroup& g, const std::string& total_label);

// Reads VKX-S004 (sorted already) and prints the summary; when it is printed whole, the
// work files VKX-S003 and VKX-S004 are deleted and a form feed ends it. Throws DosError
// when a work file cannot be read or deleted.
IdSummaryEnd print_id_summary(DosFs& disk, Report& r, const HeadingFilter& heading,
                              const IdSummaryRequest& request);
// The same from a run's usage records, finished (put in order) already; when it is
// printed whole, the work file the records went to is deleted. Throws DosError.
IdSummaryEnd print_id_summary(UsageRecords& usage, Report& r, const HeadingFilter& heading,
                              const IdSummaryRequest& request);

}  // namespace vk::activitylog
