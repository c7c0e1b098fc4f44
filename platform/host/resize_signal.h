#pragma once
// The terminal tells a change of its size with SIGWINCH. The handler counts the changes
// and makes a descriptor readable, so that the display asks for the size only after one
// came and a keyboard wait wakes up to show the screen at the new size.
#include <cstdint>

namespace vk::resize_signal {

// Takes SIGWINCH over; once per process, later calls do nothing. False when the wake-up
// descriptor cannot be made (the count still follows the signal).
bool install();
// The size changes seen since install().
std::uint64_t count();
// Readable after a size change until drained; -1 without one.
int wake_fd();
// Empties the wake-up descriptor.
void drain();

}  // namespace vk::resize_signal
