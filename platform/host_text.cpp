#include "platform/host_text.h"

#include <cstdio>

namespace vk {

namespace {
constexpr std::string_view kCut = "...";
}  // namespace

std::string shown_host_text(std::string_view text) {
    std::string out;
    std::size_t fits = 0;  // the length of out up to the last piece that leaves room for "..."
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
        if (out.size() <= kMaxHostTextChars - kCut.size()) fits = out.size();
        if (out.size() > kMaxHostTextChars) {
            out.resize(fits);
            return out += kCut;
        }
    }
    return out;
}

}  // namespace vk
