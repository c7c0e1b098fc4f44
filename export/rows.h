#pragma once
// The rows of each export: one per pair, per activity code, per identification and code,
// and the priced bill; their header names are the CSV header and the JSON keys.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "activitylog/rates/pricing.h"
#include "activitylog/reports/usage_totals.h"
#include "export/arguments.h"
#include "export/record_writer.h"
#include "export/shell_data.h"
#include "framework/files/code_names.h"

namespace vk::logexport {

std::vector<std::string> header_of(What what);

// A figure in units of 10^-decimals as its decimal text: "1.500", "-0.250", "33.3".
std::string decimal_text(std::int64_t value, int decimals);
// The moment of a normalised log line as an ISO 8601 local time, "1992-03-14T09:05:00".
std::string iso_time(const std::string& line);
// A 14-character identification without its trailing blanks, in UTF-8.
std::string identification_text(const std::string& id14);
// A 36-character activity name without its trailing blanks, in UTF-8.
std::string activity_text(const CodeNames& names, char main_code, int sub_code);

// The row of a pair.
std::vector<Field> pair_row(const CodeNames& names, const Pair& pair);

// The rows of the name summary's code lines, in the order A0, A1, ... Z8.
void write_codes(RecordWriter& w, const activitylog::UsageTotals& totals, const CodeNames& names);

// The pairs and hours of every identification and code, whatever the order of the log:
// as much memory as there are distinct pairs of them, never more.
class PeopleTotals {
  public:
    void add(const Pair& pair);

    struct Row {
        std::string identification;  // 14 characters
        std::string code;            // "C3"
        activitylog::CodeUsage usage;
    };
    // Ordered by identification (character codes, as the identification summary sorts),
    // then by code.
    std::vector<Row> rows() const;

  private:
    std::unordered_map<std::string, activitylog::CodeUsage> by_key_;  // identification + code
    std::string key_;
};

void write_people(RecordWriter& w, const PeopleTotals& people, const CodeNames& names);
// Each row priced as the identification summary prices a code line: by the run's
// identification filter when it has one, else by the code's rate.
void write_bill(RecordWriter& w, const PeopleTotals& people, const CodeNames& names,
                const activitylog::IdPricing& pricing);

}  // namespace vk::logexport
