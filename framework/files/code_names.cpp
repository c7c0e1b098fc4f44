/*
 * Keeps a code's name and rate in one string, the name in the first 36 characters and the rate
 * text behind it. names_from_setup fills the names, and attach_rates must come after it to add the
 * rates. code_name and code_rate_text split the string again at kNameWidth.
 */
#include "framework/files/code_names.h"

#include "framework/text.h"

namespace vk {

namespace {
constexpr std::size_t kOther = 'Y' - 'A';
constexpr std::size_t kShell = 'Z' - 'A';
const std::string kWildcardFilter(14, '*');

// No range check: main_code must be 'A' to 'Z' and sub_code 0 to 8; 'C' and 2 reach names[2][2].
std::string& entry(CodeNames& n, char main_code, int sub_code) {
    return n.names[static_cast<std::size_t>(main_code - 'A')][static_cast<std::size_t>(sub_code)];
}

const std::string& entry(const CodeNames& n, char main_code, int sub_code) {
    return n.names[static_cast<std::size_t>(main_code - 'A')][static_cast<std::size_t>(sub_code)];
}

// The first row with the code wins; later duplicates are not looked at.
std::string first_rate_of(const RateTable& table, const std::string& code) {
    for (int i = 0; i < table.count; ++i) {
        const std::string& row = table.rows[static_cast<std::size_t>(i)];
        if (row_code(row) == code) return row_rate(row);
    }
    return blanks(9);
}

void give_rate(CodeNames& names, const RateTable& table, char main_code, int sub_code) {
    std::string& name = entry(names, main_code, sub_code);
    const std::string code{main_code, static_cast<char>('0' + sub_code)};
    // Fitting to 36 first drops a rate attached earlier, so attaching again replaces it instead of
    // adding a second.
    name = fit(name, static_cast<int>(kNameWidth)) + first_rate_of(table, code);
    names.rates[static_cast<std::size_t>(main_code - 'A')][static_cast<std::size_t>(sub_code)] =
        rate_value(name.substr(kNameWidth));
}
}  // namespace

CodeNames names_from_setup(const SetupRecord& setup) {
    CodeNames n;
    for (auto& main : n.names) main.fill(blanks(static_cast<int>(kNameWidth)));
    const int width = static_cast<int>(kNameWidth);
    for (std::size_t d = 0; d < static_cast<std::size_t>(kStoredActivities); ++d) {
        const Activity& a = setup.activities[d];
        n.names[d][0] = fit(a.name, width);
        // Index 0 holds the main activity, so the first sub-activity goes to sub code 1.
        for (std::size_t k = 0; k < a.subs.size(); ++k)
            n.names[d][k + 1] = fit(a.subs[k].name, width);
    }
    n.names[kOther][0] = fit("Other Activity - Non Menu", width);
    n.names[kShell][0] = fit("** VANTORIK **", width);
    return n;
}

void attach_rates(CodeNames& names, const RateTable& table) {
    for (int d = 0; d < kStoredActivities; ++d) {
        for (int s = 0; s <= 8; ++s) give_rate(names, table, static_cast<char>('A' + d), s);
    }
    give_rate(names, table, 'Y', 0);
    give_rate(names, table, 'Z', 0);
    names.wildcard_code_rate = 0;
    names.wildcard_filter_rate = 0;
    // The loop runs to the end, so a later wildcard row overwrites an earlier one.
    for (int i = 0; i < table.count; ++i) {
        const std::string& row = table.rows[static_cast<std::size_t>(i)];
        const Thousandths value = rate_value(row_rate(row));
        if (row_filter(row) == kWildcardFilter) names.wildcard_filter_rate = value;
        if (row_code(row) == "**") names.wildcard_code_rate = value;
    }
}

std::string code_name(const CodeNames& names, char main_code, int sub_code) {
    return fit(entry(names, main_code, sub_code), static_cast<int>(kNameWidth));
}

std::string code_rate_text(const CodeNames& names, char main_code, int sub_code) {
    const std::string& e = entry(names, main_code, sub_code);
    // Before attach_rates an entry is only 36 long, and its rate reads as blanks.
    return e.size() > kNameWidth ? fit(e.substr(kNameWidth), 9) : blanks(9);
}

}  // namespace vk
