#pragma once
// A printer's output as report lines: split at CR LF; a form feed ends the line it is on
// and stays at its end, so a page's last entry reads "\f" (or "text\f").
#include <string>
#include <vector>

namespace vk::test {

inline std::vector<std::string> printed_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\f') {
            lines.push_back(line + "\f");
            line.clear();
        } else if (out.compare(i, 2, "\r\n") == 0) {
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            line += out[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace vk::test
