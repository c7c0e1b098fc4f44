#pragma once
// Bytes for the terminal or the standard streams, which have nobody to report a failed
// write to: as many as the output takes.
#include <string_view>

namespace vk {

// Writes bytes to fd, again after a signal, and stops quietly at an output that fails or
// takes no bytes.
void write_all(int fd, std::string_view bytes);

}  // namespace vk
