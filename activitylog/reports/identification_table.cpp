#include "activitylog/reports/identification_table.h"

#include <cstring>

namespace vk::activitylog {

namespace {

constexpr std::size_t kFirstSlots = 1024;

// The first and the last eight of the 14 characters (they overlap): two words.
struct IdWords {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

IdWords words_of(const char* id) {
    IdWords w;
    std::memcpy(&w.first, id, sizeof w.first);
    std::memcpy(&w.last, id + IdentificationTable::kWidth - sizeof w.last, sizeof w.last);
    return w;
}

std::size_t hash_of(const IdWords& w) {
    const std::uint64_t h =
        (w.first * 0x9E3779B97F4A7C15ULL) ^ (w.last + (w.last >> 29)) * 0xBF58476D1CE4E5B9ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace

std::size_t IdentificationTable::slot_of(const char* identification) const {
    const std::size_t mask = slots_.size() - 1;
    const IdWords wanted = words_of(identification);
    for (std::size_t i = hash_of(wanted) & mask;; i = (i + 1) & mask) {
        const std::uint32_t held = slots_[i];
        if (held == 0) return i;
        const IdWords w = words_of(chars_.data() + std::size_t{held - 1} * kWidth);
        if (w.first == wanted.first && w.last == wanted.last) return i;
    }
}

std::uint32_t IdentificationTable::number(std::string_view identification) {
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
