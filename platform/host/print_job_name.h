#pragma once
// The name both printers give a job's file. Inline so that the PDF printer's module, which
// carries its own copy of what it needs of the platform, takes it too.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/calendar.h"

namespace vk {

// The last two digits of n, a leading zero when there is one digit: 7 is "07".
inline std::string two_digit_text(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

// The machine's time the job began and the counter that keeps two jobs of one second
// apart, then the extension: "VANTORIK-20260314-090500-1.pdf" for ".pdf".
inline std::string print_job_file_name(const DateTime& t, int counter, std::string_view extension) {
    return "VANTORIK-" + std::to_string(t.year) + two_digit_text(t.month) + two_digit_text(t.day) +
           "-" + two_digit_text(t.hour) + two_digit_text(t.minute) + two_digit_text(t.second) +
           "-" + std::to_string(counter) + std::string(extension);
}

}  // namespace vk
