#pragma once
// The rates the identification summary's code lines are priced by, one per activity code.
#include <array>

#include "framework/files/exact_numbers.h"

namespace vk::activitylog {

// The rate each code line of an identification summary is priced by, worked out once per
// run: a line's rate depends only on its code, since a product of zero is an amount of
// zero whichever rate stands, so the wildcard can take the place of a zero rate at once.
struct CodeLineRates {
    std::array<Thousandths, 26 * 9> by_code{};  // main code A-Z, sub code 0-8
    Thousandths other = 0;                      // anything that is not such a code

    Thousandths of(char main_code, char sub_code) const {
        const unsigned m = static_cast<unsigned char>(main_code) - 'A';
        const unsigned s = static_cast<unsigned char>(sub_code) - '0';
        return m < 26 && s < 9 ? by_code[m * 9 + s] : other;
    }
};

}  // namespace vk::activitylog
