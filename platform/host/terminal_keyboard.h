#pragma once
// The PC keyboard read from the host terminal: raw bytes from a file descriptor, decoded
// by a KeyParser against a monotonic clock. The terminal is put into raw mode by the
// display; this class only reads.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/devices.h"
#include "platform/key_parser.h"

namespace vk {

class TerminalKeyboard final : public Keyboard {
  public:
    // Bytes are read as they arrive, whatever the program is doing with its keys, and
    // what the type-ahead cannot take is dropped then, as the PC drops the keys typed into
    // a full buffer: a flood of input is over when it stops coming, not seconds later.
    // One read takes at most kReadBudget bytes; one poll at most kPollBudget, so that
    // input that never stops still lets the poll return.
    static constexpr std::size_t kReadBudget = 4096;
    static constexpr std::size_t kPollBudget = 64 * kReadBudget;
    static constexpr const char* kClosedText = "the keyboard has closed";

    // wake_fd, when not -1, is a descriptor that ends a wait with no key when it becomes
    // readable (the terminal changed its size); it is drained then.
    explicit TerminalKeyboard(int fd = 0, int wake_fd = -1) : fd_(fd), wake_fd_(wake_fd) {}

    // Waits at most wait_ms for a key (kWaitForever: no limit), in one blocking wait but
    // for a pending Esc. A lone Esc is returned once the sequence gap after it has passed,
    // even when that falls inside the wait. Throws std::runtime_error (kClosedText) once
    // the input has ended and every key it gave has been taken.
    std::optional<Key> poll(int wait_ms) override;
    bool take_overflow() override { return parser_.take_overflow(); }

  private:
    static std::int64_t now_ms();
    // Feeds what the descriptor has ready (up to kPollBudget); waits up to timeout_ms
    // (-1: for ever) for the first byte or the wake-up descriptor.
    void read_available(int timeout_ms);
    // The moment the parser decodes at: while bytes wait unread, what was read last is
    // not the end of anything yet, so time stands still at the moment they were there.
    std::int64_t decode_time(std::int64_t now) const;

    int fd_;
    int wake_fd_;
    bool woken_ = false;                 // the wake-up descriptor ended the last wait
    bool at_end_ = false;                // the input has closed: no key will come any more
    bool more_waiting_ = false;          // the last read stopped short of what the input held
    std::int64_t waiting_since_ms_ = 0;  // when the bytes still unread were already there
    KeyParser parser_;
};

}  // namespace vk
