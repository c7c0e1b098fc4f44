#pragma once
// The rates the identification summary's code lines are priced by, one per activity code.
#include <array>

#include "activitylog/reports/usage_totals.h"
#include "framework/files/exact_numbers.h"

namespace vk::activitylog {

// The rate each code line of an identification summary is priced by, worked out once per
// run: a line's rate depends only on its code, since a product of zero is an amount of
// zero whichever rate stands, so the wildcard can take the place of a zero rate at once.
struct CodeLineRates {
    std::array<Thousandths, kCodeNumbers> by_code{};  // by code_number
    Thousandths other = 0;                            // anything that is not such a code

    Thousandths of(char main_code, char sub_code) const {
        const unsigned n = code_number(main_code, sub_code);
        return n < kCodeNumbers ? by_code[n] : other;
    }
};

}  // namespace vk::activitylog
