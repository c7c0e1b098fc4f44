#include "activitylog/usage_records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "activitylog/usage_file.h"
#include "framework/files/sequential_file.h"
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
// Each run is read back a block at a time; there is one block for every run.
constexpr std::size_t kReadBlockBytes = std::size_t{64} << 10;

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

[[noreturn]] void not_as_written() {
    // The run's own work file no longer holds what the run wrote.
    throw DosError(DosErrorCode::kInputPastEnd, std::string(kUsageFile));
}

}  // namespace

UsageRecords::UsageRecords(DosFs& disk, int sort_start_column, std::size_t memory_bytes)
    : disk_(disk) {
    if (sort_start_column < 1 || sort_start_column > kLastSortStartColumn) sort_start_column = 1;
    key_at_ = static_cast<std::size_t>(sort_start_column - 1);
    record_limit_ = std::max<std::size_t>(memory_bytes / kBytesPerRecord, 1);
}

void UsageRecords::add(char main_code, char sub_code, std::string_view identification,
                       Thousandths hours) {
    const int code = code_number(main_code, sub_code);
    if (code < 0) return;
    if (records_.capacity() == 0) records_.reserve(std::min<std::size_t>(record_limit_, 1 << 16));
    const std::uint32_t number = ids_.number(identification.substr(0, kIdWidth));
    const auto bits = static_cast<std::uint64_t>(hours);
    records_.push_back({static_cast<std::uint32_t>(code) << kCodeShift | number,
                        static_cast<std::uint32_t>(bits), static_cast<std::int32_t>(bits >> 32)});
    ++added_;
    const std::size_t used =
        records_.size() * kBytesPerRecord + ids_.size() * kBytesPerIdentification;
    if (used >= record_limit_ * kBytesPerRecord || ids_.size() > kIdMask) spill();
}

std::string_view UsageRecords::key_of_id(std::uint32_t id) const {
    return ids_.at(id).substr(key_at_);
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
    entry.identification = ids_.at(r.code_and_id & kIdMask);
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
    if (ec != std::errc() || end != hours.data() + hours.size()) not_as_written();
    entry.hours = value;
}

bool UsageRecords::read_file_line(RunReader& run, FileLine& line) {
    if (run.lines_left == 0) return false;
    if (run.buffer.size() - run.at < kFileLineBytes) {
        run.buffer.erase(0, run.at);
        run.at = 0;
        std::size_t have = run.buffer.size();
        // No further than the run's end: the next run follows it in the file.
        const std::uint64_t wanted =
            std::min<std::uint64_t>(run.lines_left * kFileLineBytes, kReadBlockBytes);
        run.buffer.resize(static_cast<std::size_t>(std::max<std::uint64_t>(wanted, have)));
        while (have < kFileLineBytes) {
            const std::size_t n = run.in->read(run.buffer.data() + have, run.buffer.size() - have);
            if (n == 0) break;
            have += n;
        }
        run.buffer.resize(have);
        if (have < kFileLineBytes) not_as_written();
    }
    const char* at = run.buffer.data() + run.at;
    if (at[kFileLineWidth] != '\r' || at[kFileLineWidth + 1] != '\n' ||
        code_number(at[0], at[1]) < 0) {
        not_as_written();
    }
    line.text.assign(at, kFileLineWidth);
    line.key = std::string_view(line.text).substr(2 + key_at_, kIdWidth - key_at_);
    run.at += kFileLineBytes;
    --run.lines_left;
    return true;
}

void UsageRecords::spill() {
    sort_records();
    if (!out_) out_.emplace(disk_, std::string(kUsageFile));
    std::string text;
    for (const Record& r : records_) {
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
        out_->write_line(text);
    }
    run_lines_.push_back(records_.size());
    records_.clear();
    ids_.clear();
}

bool UsageRecords::finish() {
    sort_records();
    next_record_ = 0;
    runs_.clear();
    if (!out_) return true;
    out_->close();
    out_.reset();
    if (!disk_.find_first(kUsageFile)) return false;
    // A reader for every run, each from where its run starts.
    runs_.resize(run_lines_.size());
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        RunReader& run = runs_[i];
        run.in.emplace(disk_, kUsageFile, LinkUse::kRefuse);
        run.in->skip(offset);
        run.lines_left = run_lines_[i];
        offset += run_lines_[i] * kFileLineBytes;
        run.ready = read_file_line(run, run.lines[0]);
    }
    return true;
}

bool UsageRecords::next(UsageEntry& entry) {
    // The smallest key among the runs' next lines and the next record held; on equal keys
    // the earliest run, and the records held (the last pairs read) after every run.
    RunReader* best = nullptr;
    for (RunReader& run : runs_) {
        if (run.ready &&
            (best == nullptr || run.lines[run.current].key < best->lines[best->current].key)) {
            best = &run;
        }
    }
    const bool have_record = next_record_ < records_.size();
    if (best != nullptr &&
        (!have_record || !(record_key(records_[next_record_]) < best->lines[best->current].key))) {
        entry_of_line(best->lines[best->current], entry);
        // The entry keeps its views into this line; the next one goes to the other.
        best->current ^= 1;
        best->ready = read_file_line(*best, best->lines[best->current]);
        return true;
    }
    if (!have_record) return false;
    entry_of_record(records_[next_record_++], entry);
    return true;
}

void UsageRecords::remove_work_file() {
    runs_.clear();
    out_.reset();
    if (!run_lines_.empty() && disk_.find_first(kUsageFile)) disk_.delete_file(kUsageFile);
    run_lines_.clear();
}

}  // namespace vk::activitylog
