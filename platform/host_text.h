#pragma once
// Text from the host side (a setting, a library's or the system's own words) on its way to
// the host's terminal in a message: a control byte there could retitle or recolour the
// terminal, so anything but printable ASCII is shown as \xNN, and a long text is cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk {

inline constexpr std::size_t kMaxHostTextChars = 240;

// Printable ASCII as it is, every other byte as \xNN; cut with "..." to at most
// kMaxHostTextChars characters.
std::string shown_host_text(std::string_view text);

}  // namespace vk
