#pragma once
// Turns the bytes a terminal sends for key presses into the keys a PC keyboard delivers.
// Time is an input, not read from a clock: a lone Esc differs from the start of a sequence
// only by the pause after it, and a caller (or a test) states when each byte came.
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/key.h"

namespace vk {

class KeyParser {
  public:
    // Bytes of one sequence come within this many milliseconds of each other; an Esc with
    // nothing after it for this long is the Esc key.
    static constexpr std::int64_t kSequenceGapMs = 40;

    void feed(std::uint8_t byte, std::int64_t now_ms);
    // The next complete key, if one is there by now_ms.
    std::optional<Key> next(std::int64_t now_ms);

    // When bytes are waiting for the rest of a sequence: the moment at which they count as
    // complete, so that a caller knows how long to wait before asking again.
    std::optional<std::int64_t> deadline() const;
    bool empty() const { return pending_.empty(); }

  private:
    struct TimedByte {
        std::uint8_t value;
        std::int64_t at_ms;
    };
    std::deque<TimedByte> pending_;
    bool skipping_ = false;  // inside a sequence too long to be a key, dropping it
};

}  // namespace vk
