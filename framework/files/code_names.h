#pragma once
// The names the activity log program prints for each activity code, each a 36-character
// text followed by the code's 9-character rate from the billing rate table, and the two
// wildcard rates.
#include <array>
#include <string>

#include "framework/files/exact_numbers.h"
#include "framework/files/rate_table.h"
#include "framework/files/setup.h"

namespace vk {

inline constexpr std::size_t kNameWidth = 36;

struct CodeNames {
    // names[m][s]: main code m (0 = "A" ... 25 = "Z"), sub code s (0 to 8).
    std::array<std::array<std::string, 9>, 26> names;
    // The value of each code's rate text, worked out once when the rates are attached,
    // since the reports price every line by it; 0 for a code without a rate.
    std::array<std::array<Thousandths, 9>, 26> rates{};
    Thousandths wildcard_code_rate = 0;    // the rate of the last "**" row
    Thousandths wildcard_filter_rate = 0;  // the rate of the last "**************" row
};

// Names from the setup (A to V), with "Other Activity - Non Menu" for Y0 and
// "** VANTORIK **" for Z0, every one cut or filled to 36 characters; W, X and the sub codes
// of Y and Z are blank.
CodeNames names_from_setup(const SetupRecord& setup);
// Gives each name of A to V and of Y0 and Z0 the rate text of the first row with its code
// (9 blanks when none), and sets the wildcard rates from the last rows that carry them.
void attach_rates(CodeNames& names, const RateTable& table);

// The 36-character name of a code and its rate text.
std::string code_name(const CodeNames& names, char main_code, int sub_code);
std::string code_rate_text(const CodeNames& names, char main_code, int sub_code);

}  // namespace vk
