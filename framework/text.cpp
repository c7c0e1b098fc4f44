/*
 * Builds, cuts and trims fixed-width text; each string result is a copy, so the caller's view need
 * only last through the call.
 */
#include "framework/text.h"

#include <algorithm>

namespace vk {

std::string blanks(int n) {
    // A negative n cast to size_t would become a huge length, so it is raised to 0 first.
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

std::string fit(std::string_view text, int width) {
    std::string s(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
    s.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return s;
}

std::string ltrim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin));
}

std::string rtrim(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    // Without this return, substr would throw on a begin of npos.
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string centred(std::string_view text, int width) {
    const int len = static_cast<int>(text.size());
    if (len >= width)
        return std::string(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
    // An odd blank goes to the right: "ab" in width 5 gets left = 3 / 2 = 1 and 2 blanks after it.
    const int left = (width - len) / 2;
    return blanks(left) + std::string(text) + blanks(width - len - left);
}

}  // namespace vk
