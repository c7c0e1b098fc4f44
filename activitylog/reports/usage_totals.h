#pragma once
// What a report run's scan counts for the summaries: pairs and hours per activity code
// (main code "A" to "Z", sub code 0 to 8) and in all, hours as exact thousandths.
#include <array>
#include <cstdint>

#include "framework/files/exact_numbers.h"

namespace vk::activitylog {

inline constexpr int kMainCodes = 26;
inline constexpr int kSubCodes = 9;
// The countable codes "A0" to "Z8", numbered main x 9 + sub.
inline constexpr unsigned kCodeNumbers = kMainCodes * kSubCodes;

// The number of a countable code; kCodeNumbers for anything else.
constexpr unsigned code_number(char main_code, char sub_code) {
    const unsigned m = static_cast<unsigned>(static_cast<unsigned char>(main_code)) - 'A';
    const unsigned s = static_cast<unsigned>(static_cast<unsigned char>(sub_code)) - '0';
    return m < kMainCodes && s < kSubCodes ? m * kSubCodes + s : kCodeNumbers;
}

struct CodeUsage {
    std::int64_t pairs = 0;
    Thousandths hours = 0;
};

struct UsageTotals {
    // codes[m][s]: main code m (0 = "A" ... 25 = "Z"), sub code s.
    std::array<std::array<CodeUsage, kSubCodes>, kMainCodes> codes{};
    std::int64_t pairs = 0;
    Thousandths hours = 0;

    // True for a code the totals can hold.
    static bool countable(char main_code, char sub_code) {
        return main_code >= 'A' && main_code <= 'Z' && sub_code >= '0' && sub_code <= '8';
    }
    // Adds a pair of a countable code.
    void add(char main_code, char sub_code, Thousandths pair_hours) {
        CodeUsage& c = codes[static_cast<std::size_t>(main_code - 'A')]
                            [static_cast<std::size_t>(sub_code - '0')];
        ++c.pairs;
        c.hours += pair_hours;
        ++pairs;
        hours += pair_hours;
    }
    const CodeUsage& at(int main, int sub) const {
        return codes[static_cast<std::size_t>(main)][static_cast<std::size_t>(sub)];
    }
};

}  // namespace vk::activitylog
