/*
 * Adds identifications that the header's inline lookup could not settle: the text goes to the
 * character store, its number plus one to a hash slot, and the slots double as they fill.
 */
#include "activitylog/reports/identification_table.h"

#include <algorithm>

namespace vk::activitylog {

namespace {

// A power of two, as slot_of masks with the size less one; the 513th identification doubles it.
constexpr std::size_t kFirstSlots = 1024;

}  // namespace

std::uint32_t IdentificationTable::add_number(std::string_view identification) {
    char padded[kWidth];
    if (identification.size() != kWidth) {
        std::memset(padded, ' ', kWidth);
        std::memcpy(padded, identification.data(), std::min(identification.size(), kWidth));
        identification = std::string_view(padded, kWidth);
    }
    if (slots_.empty()) slots_.assign(kFirstSlots, 0);
    const std::size_t slot = slot_of(identification.data());
    if (slots_[slot] != 0) return slots_[slot] - 1;
    const auto number = static_cast<std::uint32_t>(count_++);
    chars_.insert(chars_.end(), identification.begin(), identification.end());
    slots_[slot] = number + 1;
    // Half full at most, so that a search ends soon at an empty slot.
    if (2 * count_ > slots_.size()) grow();
    return number;
}

void IdentificationTable::grow() {
    slots_.assign(2 * slots_.size(), 0);
    // Stored texts are distinct, so each search ends at an empty slot, and numbers stay as given.
    for (std::uint32_t n = 0; n < count_; ++n) {
        slots_[slot_of(chars_.data() + std::size_t{n} * kWidth)] = n + 1;
    }
}

void IdentificationTable::clear() {
    chars_.clear();
    slots_.clear();
    count_ = 0;
}

}  // namespace vk::activitylog
