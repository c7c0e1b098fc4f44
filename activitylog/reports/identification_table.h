#pragma once
// The distinct identifications of a report run's usage records, each numbered in the
// order it was first met and found again by an open-addressing hash table: one lookup for
// every pair of the log, so it touches as little memory as it can.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vk::activitylog {

class IdentificationTable {
  public:
    static constexpr std::size_t kWidth = 14;

    // The number of a 14-character identification; a new one, the next number, when the
    // table does not hold it yet.
    std::uint32_t number(std::string_view identification) {
        // The usual case, one the table holds, without a call.
        if (identification.size() == kWidth && !slots_.empty()) {
            const std::uint32_t held = slots_[slot_of(identification.data())];
            if (held != 0) return held - 1;
        }
        return add_number(identification);
    }
    // The identification of a number; valid until the next one is added.
    std::string_view at(std::uint32_t number) const {
        return std::string_view(chars_.data() + std::size_t{number} * kWidth, kWidth);
    }
    std::size_t size() const { return count_; }
    void clear();

  private:
    // The first and the last eight of the 14 characters (they overlap): two words.
    struct IdWords {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    static IdWords words_of(const char* id) {
        IdWords w;
        std::memcpy(&w.first, id, sizeof w.first);
        std::memcpy(&w.last, id + kWidth - sizeof w.last, sizeof w.last);
        return w;
    }
    static std::size_t hash_of(const IdWords& w) {
        const std::uint64_t h =
            (w.first * 0x9E3779B97F4A7C15ULL) ^ (w.last + (w.last >> 29)) * 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    // The slot that holds the identification, or the empty one where it would go.
    std::size_t slot_of(const char* identification) const {
        const std::size_t mask = slots_.size() - 1;
        const IdWords wanted = words_of(identification);
        for (std::size_t i = hash_of(wanted) & mask;; i = (i + 1) & mask) {
            const std::uint32_t held = slots_[i];
            if (held == 0) return i;
            const IdWords w = words_of(chars_.data() + std::size_t{held - 1} * kWidth);
            if (w.first == wanted.first && w.last == wanted.last) return i;
        }
    }
    // Pads an identification shorter than 14 characters with blanks and numbers it,
    // adding it when the table does not hold it yet.
    std::uint32_t add_number(std::string_view identification);
    // Doubles the slots and places every number again.
    void grow();

    std::vector<char> chars_;           // the identifications, 14 characters each, by number
    std::vector<std::uint32_t> slots_;  // a number + 1, or 0 where empty; a power of two long
    std::size_t count_ = 0;
};

}  // namespace vk::activitylog
