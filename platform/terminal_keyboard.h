#pragma once
// The PC keyboard read from the host terminal: raw bytes from a file descriptor, decoded
// by a KeyParser against a monotonic clock. The terminal is put into raw mode by the
// display; this class only reads.
#include <cstdint>
#include <optional>

#include "platform/devices.h"
#include "platform/key_parser.h"

namespace vk {

class TerminalKeyboard final : public Keyboard {
  public:
    explicit TerminalKeyboard(int fd = 0) : fd_(fd) {}

    // Waits at most wait_ms for a key. A lone Esc is returned once the sequence gap after
    // it has passed, even when that falls inside the wait.
    std::optional<Key> poll(int wait_ms) override;

  private:
    static std::int64_t now_ms();
    // Feeds everything the descriptor has ready; waits up to timeout_ms for the first byte.
    void read_available(int timeout_ms);

    int fd_;
    bool at_end_ = false;  // the input has closed: no key will come any more
    KeyParser parser_;
};

}  // namespace vk
