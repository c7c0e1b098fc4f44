#pragma once
// The picture forms both summaries print their figures in.
#include <cstdint>
#include <string>

#include "activitylog/exact_numbers.h"

namespace vk::activitylog {

// A pair count: "#####".
inline std::string count_form(std::int64_t pairs) {
    return picture(pairs, 0, 5, 0);
}
// Hours: "#####.###".
inline std::string hours_form(Thousandths hours) {
    return picture(hours, 3, 5, 3);
}
// An amount of the usage/billing report: "######.###".
inline std::string amount_form(Thousandths amount) {
    return picture(amount, 3, 6, 3);
}

}  // namespace vk::activitylog
