/*
 * Turns a code into the text BASIC would print for it and back again, so that 4 becomes " 4 \r\n"
 * and reads as 4.
 */
#include "framework/files/log_control.h"

#include <charconv>

#include "framework/text.h"

namespace vk {

std::string basic_number(int n) {
    return (n < 0 ? "" : " ") + std::to_string(n) + " ";
}

std::string log_control_text(int code) {
    return basic_number(code) + "\r\n";
}

std::optional<int> log_control_code(std::string_view file_text) {
    std::string text = trim(file_text);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    int code = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // A number followed by more, as in "4 5", stops the parse early and gives nullopt, as an empty
    // text does.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return code;
}

}  // namespace vk
