#pragma once
// Turns the bytes a terminal sends for key presses into the keys a PC keyboard delivers.
// Time is an input, not read from a clock: a lone Esc differs from the start of a sequence
// only by the pause after it, and a caller (or a test) states when each byte came.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "platform/key.h"

namespace vk {

class KeyParser {
  public:
    // Bytes of one sequence come within this many milliseconds of each other; an Esc with
    // nothing after it for this long is the Esc key.
    static constexpr std::int64_t kSequenceGapMs = 40;
    // Decoded keys wait for the program here, at most this many, as in the PC BIOS's
    // type-ahead buffer. A key that finds it full is dropped, as the PC drops it, so a
    // flood of input can neither fill the memory nor keep the program busy long after it
    // ends. Bytes are always decoded, so a dropped sequence goes whole and never leaves
    // its tail behind as characters.
    static constexpr std::size_t kTypeAheadKeys = 15;

    void feed(std::uint8_t byte, std::int64_t now_ms);
    // The next complete key, if one is there by now_ms.
    std::optional<Key> next(std::int64_t now_ms);

    // When bytes are waiting for the rest of a sequence: the moment at which they count as
    // complete, so that a caller knows how long to wait before asking again.
    std::optional<std::int64_t> deadline() const;
    bool empty() const { return keys_.empty() && pending_.empty(); }
    // True, once, when keys have been dropped since the last call: one signal for a run
    // of dropped keys, which ends when the program has taken every key that waited.
    bool take_overflow() { return std::exchange(overflow_signal_, false); }

  private:
    struct TimedByte {
        std::uint8_t value;
        std::int64_t at_ms;
    };
    // Decodes what the pending bytes make by now_ms into keys_.
    void decode(std::int64_t now_ms);

    std::deque<TimedByte> pending_;  // the bytes of a key not complete yet
    std::deque<Key> keys_;           // decoded, not yet taken
    bool skipping_ = false;          // inside a sequence too long to be a key, dropping it
    bool dropping_ = false;          // keys are being dropped for want of room
    bool overflow_signal_ = false;   // a run of dropped keys has begun, not told yet
};

}  // namespace vk
