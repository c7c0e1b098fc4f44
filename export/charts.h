#pragma once
// The three charts of an export: hours per activity code, hours per identification (the
// 20 largest and the rest as "others") and hours per month stacked by main activity,
// drawn with cairo into one SVG, PNG or PDF picture.
#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "activitylog/reports/usage_totals.h"
#include "export/rows.h"
#include "framework/files/code_names.h"

namespace vk::logexport {

struct ChartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The hours of each month ("1992-03", from the activity line of each pair), by main code.
class MonthHours {
  public:
    void add(const Pair& pair);
    const std::map<std::string, std::array<Thousandths, activitylog::kMainCodes>>& months() const {
        return months_;
    }

  private:
    std::map<std::string, std::array<Thousandths, activitylog::kMainCodes>> months_;
    std::string key_;
};

struct ChartInput {
    const activitylog::UsageTotals* totals = nullptr;
    const PeopleTotals* people = nullptr;
    const MonthHours* months = nullptr;
    const CodeNames* names = nullptr;
    std::string subtitle;  // the selection, e.g. "03-01-92 thru 03-31-92, all identifications"
};

// One bar of a chart: its label and hours.
struct Bar {
    std::string label;
    Thousandths hours = 0;
};
// Bars of the codes used, "C3  NAME", in code order; of the main activities used, "C  NAME",
// when more than 30 codes are used.
std::vector<Bar> activity_bars(const activitylog::UsageTotals& totals, const CodeNames& names);
// The 20 identifications of most hours, largest first ("(none)" for pairs without one),
// and "others" with the hours of the rest when there are more.
std::vector<Bar> identification_bars(const PeopleTotals& people);

// Draws the charts into file (the type from its extension: .svg, .png or .pdf).
// Throws ChartError.
void draw_charts(const ChartInput& in, const std::filesystem::path& file,
                 const std::string& extension);

}  // namespace vk::logexport
