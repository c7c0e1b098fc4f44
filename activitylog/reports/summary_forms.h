#pragma once
// The picture forms both summaries print their figures in.
#include <cstdint>
#include <string>

#include "framework/files/exact_numbers.h"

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

// The same forms added to the end of a line being built.
inline void append_count_form(std::string& out, std::int64_t pairs) {
    append_picture(out, pairs, 0, 5, 0);
}
inline void append_hours_form(std::string& out, Thousandths hours) {
    append_picture(out, hours, 3, 5, 3);
}
inline void append_amount_form(std::string& out, Thousandths amount) {
    append_picture(out, amount, 3, 6, 3);
}

}  // namespace vk::activitylog
