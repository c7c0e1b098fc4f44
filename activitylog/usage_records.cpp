#include "activitylog/usage_records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "activitylog/sequential_file.h"
#include "activitylog/usage_file.h"
#include "platform/dos_error.h"

namespace vk::activitylog {

namespace {

constexpr std::size_t kIdWidth = 14;
constexpr int kSubCodes = 9;
constexpr int kCodes = 26 * kSubCodes;
constexpr std::size_t kCodeShift = 24;
constexpr std::uint32_t kIdMask = (std::uint32_t{1} << kCodeShift) - 1;

// A line of a work file: the activity code, the identification and the hours in
// thousandths, right-aligned in 12 places (every figure an hours text can show fits).
constexpr std::size_t kHoursAt = 2 + kIdWidth;
constexpr std::size_t kHoursWidth = 12;
constexpr std::size_t kFileLineWidth = kHoursAt + kHoursWidth;
constexpr std::size_t kFileLineBytes = kFileLineWidth + 2;  // with CR LF
constexpr std::size_t kReadBlockBytes = std::size_t{1} << 20;

// What a record takes while it is sorted (the record and its place in the sorted copy),
// and what a distinct identification takes in its table.
constexpr std::size_t kBytesPerRecord = 2 * sizeof(std::uint32_t) * 3;
constexpr std::size_t kBytesPerIdentification = 128;

// "A0" to "Z8", two characters each, by code number.
constexpr std::array<char, 2 * kCodes> kCodeText = [] {
    std::array<char, 2 * kCodes> t{};
    for (int c = 0; c < kCodes; ++c) {
        t[static_cast<std::size_t>(2 * c)] = static_cast<char>('A' + c / kSubCodes);
        t[static_cast<std::size_t>(2 * c + 1)] = static_cast<char>('0' + c % kSubCodes);
    }
    return t;
}();

std::string_view code_text(std::uint32_t code) {
    return std::string_view(kCodeText.data() + 2 * code, 2);
}

int code_number(char main_code, char sub_code) {
    if (main_code < 'A' || main_code > 'Z' || sub_code < '0' || sub_code > '8') return -1;
    return (main_code - 'A') * kSubCodes + (sub_code - '0');
}

[[noreturn]] void not_as_written(const std::string& file) {
    // The run's own work file no longer holds what the run wrote.
    throw DosError(DosErrorCode::kInputPastEnd, file);
}

}  // namespace

UsageRecords::UsageRecords(DosFs& disk, int sort_start_column, std::size_t memory_bytes)
    : disk_(disk) {
    if (sort_start_column < 1 || sort_start_column > kLastSortStartColumn) sort_start_column = 1;
    key_at_ = static_cast<std::size_t>(sort_start_column - 1);
    record_limit_ = std::max<std::size_t>(memory_bytes / kBytesPerRecord, 1);
}

std::size_t UsageRecords::IdHash::operator()(std::string_view id) const noexcept {
    if (id.size() < 8) return std::hash<std::string_view>{}(id);
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, id.data(), 8);
    std::memcpy(&b, id.data() + id.size() - 8, 8);
    const std::uint64_t h = (a * 0x9E3779B97F4A7C15ULL) ^ (b + (b >> 29)) * 0xBF58476D1CE4E5B9ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

bool UsageRecords::IdEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != kIdWidth || b.size() != kIdWidth) return a == b;
    std::uint64_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    std::memcpy(&a1, a.data(), 8);
    std::memcpy(&b1, b.data(), 8);
    std::memcpy(&a2, a.data() + kIdWidth - 8, 8);
    std::memcpy(&b2, b.data() + kIdWidth - 8, 8);
    return a1 == b1 && a2 == b2;
}

std::uint32_t UsageRecords::identification_number(std::string_view identification) {
    auto found = id_numbers_.find(identification);
    if (found != id_numbers_.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(ids_.size());
    ids_.emplace_back(identification);
    id_numbers_.emplace(ids_.back(), number);
    return number;
}

void UsageRecords::add(char main_code, char sub_code, std::string_view identification,
                       Thousandths hours) {
    const int code = code_number(main_code, sub_code);
    if (code < 0) return;
    std::string id(identification.substr(0, kIdWidth));
    id.resize(kIdWidth, ' ');
    if (records_.capacity() == 0) records_.reserve(std::min<std::size_t>(record_limit_, 1 << 16));
    const std::uint32_t number = identification_number(id);
    const auto bits = static_cast<std::uint64_t>(hours);
    records_.push_back({static_cast<std::uint32_t>(code) << kCodeShift | number,
                        static_cast<std::uint32_t>(bits), static_cast<std::int32_t>(bits >> 32)});
    ++added_;
    const std::size_t used =
        records_.size() * kBytesPerRecord + ids_.size() * kBytesPerIdentification;
    if (used >= record_limit_ * kBytesPerRecord || ids_.size() > kIdMask) spill();
}

std::string_view UsageRecords::key_of_id(std::uint32_t id) const {
    return std::string_view(ids_[id]).substr(key_at_);
}

std::string_view UsageRecords::record_key(const Record& r) const {
    return key_of_id(r.code_and_id & kIdMask);
}

void UsageRecords::sort_records() {
    // The distinct keys in ascending order; identifications with equal keys share a rank.
    std::vector<std::uint32_t> by_key(ids_.size());
    for (std::uint32_t i = 0; i < by_key.size(); ++i) by_key[i] = i;
    std::sort(by_key.begin(), by_key.end(),
              [this](std::uint32_t a, std::uint32_t b) { return key_of_id(a) < key_of_id(b); });
    std::vector<std::uint32_t> rank(ids_.size(), 0);
    std::uint32_t ranks = 0;
    for (std::size_t i = 0; i < by_key.size(); ++i) {
        if (i > 0 && key_of_id(by_key[i]) != key_of_id(by_key[i - 1])) ++ranks;
        rank[by_key[i]] = ranks;
    }
    // A counting sort on the rank: stable, so equal keys keep their order.
    std::vector<std::size_t> start(static_cast<std::size_t>(ranks) + 2, 0);
    for (const Record& r : records_) ++start[rank[r.code_and_id & kIdMask] + 1];
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<Record> sorted(records_.size());
    for (const Record& r : records_) sorted[start[rank[r.code_and_id & kIdMask]]++] = r;
    records_ = std::move(sorted);
}

void UsageRecords::entry_of_record(const Record& r, UsageEntry& entry) const {
    entry.code = code_text(r.code_and_id >> kCodeShift);
    entry.identification = ids_[r.code_and_id & kIdMask];
    entry.hours = static_cast<Thousandths>(static_cast<std::uint64_t>(r.hours_low) |
                                           static_cast<std::uint64_t>(r.hours_high) << 32);
}

void UsageRecords::entry_of_line(const FileLine& line, UsageEntry& entry) const {
    const std::string_view text(line.text);
    entry.code = text.substr(0, 2);
    entry.identification = text.substr(2, kIdWidth);
    std::string_view hours = text.substr(kHoursAt, kHoursWidth);
    while (!hours.empty() && hours.front() == ' ') hours.remove_prefix(1);
    Thousandths value = 0;
    const auto [end, ec] = std::from_chars(hours.data(), hours.data() + hours.size(), value);
    if (ec != std::errc() || end != hours.data() + hours.size()) not_as_written(*file_);
    entry.hours = value;
}

bool UsageRecords::read_file_line(FileLine& line) {
    if (in_buffer_.size() - in_at_ < kFileLineBytes) {
        in_buffer_.erase(0, in_at_);
        in_at_ = 0;
        std::size_t have = in_buffer_.size();
        in_buffer_.resize(kReadBlockBytes);
        while (have < kFileLineBytes) {
            const std::size_t n = in_->read(in_buffer_.data() + have, in_buffer_.size() - have);
            if (n == 0) break;
            have += n;
        }
        in_buffer_.resize(have);
        if (have == 0) return false;
        if (have < kFileLineBytes) not_as_written(*file_);
    }
    const char* at = in_buffer_.data() + in_at_;
    if (at[kFileLineWidth] != '\r' || at[kFileLineWidth + 1] != '\n' ||
        code_number(at[0], at[1]) < 0) {
        not_as_written(*file_);
    }
    line.text.assign(at, kFileLineWidth);
    line.key = std::string_view(line.text).substr(2 + key_at_, kIdWidth - key_at_);
    in_at_ += kFileLineBytes;
    return true;
}

void UsageRecords::spill() {
    sort_records();
    const std::string into(file_ && *file_ == kUsageFile ? kSortedUsageFile : kUsageFile);
    {
        SequentialWriter out(disk_, into);
        std::string text;
        auto write_record = [&](const Record& r) {
            UsageEntry e;
            entry_of_record(r, e);
            text.assign(e.code);
            text.append(e.identification);
            char hours[kHoursWidth];
            const auto [end, ec] = std::to_chars(hours, hours + kHoursWidth, e.hours);
            (void)ec;
            const auto digits = static_cast<std::size_t>(end - hours);
            text.append(kHoursWidth - digits, ' ');
            text.append(hours, digits);
            out.write_line(text);
        };
        std::size_t next = 0;
        if (file_) {
            if (!disk_.find_first(*file_)) {
                throw DosError(DosErrorCode::kFileNotFound, *file_);
            }
            in_.emplace(disk_, *file_, LinkUse::kRefuse);
            FileLine line;
            while (read_file_line(line)) {
                // The file holds the earlier pairs: on equal keys they come first.
                while (next < records_.size() && record_key(records_[next]) < line.key) {
                    write_record(records_[next++]);
                }
                out.write_line(line.text);
            }
            in_.reset();
            in_buffer_.clear();
            in_at_ = 0;
        }
        for (; next < records_.size(); ++next) write_record(records_[next]);
        out.close();
    }
    if (file_) disk_.delete_file(*file_);
    file_ = into;
    records_.clear();
    ids_.clear();
    id_numbers_.clear();
}

bool UsageRecords::finish() {
    sort_records();
    next_record_ = 0;
    line_ready_ = false;
    if (!file_) return true;
    if (!disk_.find_first(*file_)) return false;
    in_.emplace(disk_, *file_, LinkUse::kRefuse);
    line_ready_ = read_file_line(lines_[0]);
    current_line_ = 0;
    return true;
}

bool UsageRecords::next(UsageEntry& entry) {
    const bool have_record = next_record_ < records_.size();
    if (line_ready_ &&
        (!have_record || lines_[current_line_].key <= record_key(records_[next_record_]))) {
        entry_of_line(lines_[current_line_], entry);
        // The entry keeps its views into this line; the next one goes to the other.
        current_line_ ^= 1;
        line_ready_ = read_file_line(lines_[current_line_]);
        return true;
    }
    if (!have_record) return false;
    entry_of_record(records_[next_record_++], entry);
    return true;
}

void UsageRecords::remove_work_file() {
    in_.reset();
    if (file_ && disk_.find_first(*file_)) disk_.delete_file(*file_);
    file_.reset();
}

}  // namespace vk::activitylog
