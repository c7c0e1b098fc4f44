#pragma once
// The distinct identifications of a report run's usage records, each numbered in the
// order it was first met and found again by an open-addressing hash table: one lookup for
// every pair of the log, so it touches as little memory as it can.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vk::activitylog {

class IdentificationTable {
  public:
    static constexpr std::size_t kWidth = 14;

    // The number of a 14-character identification; a new one, the next number, when the
    // table does not hold it yet.
    std::uint32_t number(std::string_view identification);
    // The identification of a number; valid until the next one is added.
    std::string_view at(std::uint32_t number) const {
        return std::string_view(chars_.data() + std::size_t{number} * kWidth, kWidth);
    }
    std::size_t size() const { return count_; }
    void clear();

  private:
    // Doubles the slots and places every number again.
    void grow();
    std::size_t slot_of(const char* identification) const;

    std::vector<char> chars_;           // the identifications, 14 characters each, by number
    std::vector<std::uint32_t> slots_;  // a number + 1, or 0 where empty; a power of two long
    std::size_t count_ = 0;
};

}  // namespace vk::activitylog
