/*
 * Gathers usage pairs into lists of 32-bit words, one list for each distinct key, and hands them
 * back in key order. add() encodes a pair and, when memory or the identification limit is reached,
 * has spill() write the lists out as one sorted run and empty the tables. finish() must come
 * between the last add() and the first read, since it orders what is still held and opens a reader
 * on each run. Reading then merges the runs with the held lists: next_key_group() picks the least
 * key, next_source() steps through its holders and refill() fetches their words.
 */
#include "activitylog/usage_records.h"

#include <algorithm>
#include <cstring>

#include "activitylog/usage_file.h"
#include "activitylog/usage_words.h"

namespace vk::activitylog {

namespace {

using namespace usage_words;

constexpr std::size_t kIdWidth = 14;

// What a distinct identification and a distinct key take beside the records (the tables
// that find them, their buckets, their places in the key order).
constexpr std::size_t kBytesPerIdentification = 128;
constexpr std::size_t kBytesPerKey = 96;
// A key's records in a run count their words in 32 bits.
constexpr std::size_t kLargestBudget = std::size_t{1} << 32;

}  // namespace

UsageRecords::UsageRecords(DosFs& disk, int sort_start_column, std::size_t memory_bytes)
    : disk_(disk), memory_bytes_(std::min(memory_bytes, kLargestBudget)) {
    // Column 1 makes the whole identification the key; column 5 gives key_at_ 4, so the key is the
    // last 10 characters.
    if (sort_start_column < 1 || sort_start_column > kLastSortStartColumn) sort_start_column = 1;
    key_at_ = static_cast<std::size_t>(sort_start_column - 1);
}

void UsageRecords::add(char main_code, char sub_code, std::string_view identification,
                       Thousandths hours) {
    const std::uint32_t code = code_number(main_code, sub_code);
    // A code outside the numbered ones is dropped before it touches a table, so size() does not
    // count it either.
    if (code >= kCodeNumbers) return;
    const std::uint32_t id = ids_.number(identification.substr(0, kIdWidth));
    Bucket* bucket = nullptr;
    if (key_at_ == 0) {
        // The key is the whole identification: a bucket of its own, by its number.
        if (id == buckets_.size()) {
            buckets_.push_back(Bucket{{}, id, 1, 0});
            table_bytes_ += kBytesPerIdentification + kBytesPerKey;
        }
        bucket = &buckets_[id];
    } else {
        if (id == id_places_.size()) place_identification(id);
        const IdPlace at = id_places_[id];
        bucket = &buckets_[at.bucket];
        // A switch word is needed only when the identification differs from that of the key's last
        // record. Reading starts each list at place 0, as current does, so the first record needs
        // none. With places 0 and 1 under one key, pairs of 0, 0, 1, 0 are stored as record,
        // record, switch to 1, record, switch to 0, record.
        if (at.place != bucket->current) {
            chunks_.push(bucket->words, switch_word(at.place));
            bucket->current = at.place;
        }
    }
    if (fits_one_word(hours)) {
        chunks_.push(bucket->words, one_word(code, hours));
    } else {
        // Hours that do not fit one word take three, and next_in_turn() takes them back in this
        // same order.
        chunks_.push(bucket->words, wide_word(code));
        chunks_.push(bucket->words, wide_low(hours));
        chunks_.push(bucket->words, wide_high(hours));
    }
    ++added_;
    // Checked after the pair is complete, so a record is never split between two runs. The limit
    // on identifications also keeps a key's count within what the run reader accepts.
    if (bytes_held() >= memory_bytes_ || ids_.size() >= kMaxIdsPerKey) spill();
}

// Must be called with identification numbers in ascending order without a gap, because id_places_
// is indexed by them.
void UsageRecords::place_identification(std::uint32_t id) {
    table_bytes_ += kBytesPerIdentification;
    const auto key = static_cast<std::uint32_t>(keys_.number(ids_.at(id).substr(key_at_)));
    // Key numbers and bucket numbers grow together, so a key number equal to the bucket count
    // means a new key.
    if (key == buckets_.size()) {
        table_bytes_ += kBytesPerKey;
        buckets_.push_back(Bucket{{}, id, 1, 0});
        id_places_.push_back({key, 0});
        return;
    }
    // The count before the increment is the new place: a key with 2 identifications gives place 2
    // and then counts 3.
    id_places_.push_back({key, buckets_[key].ids++});
}

std::string_view UsageRecords::key_of(std::uint32_t bucket) const {
    return ids_.at(buckets_[bucket].first_id).substr(key_at_);
}

// Past column 1 this reads the lists that order_keys() builds, so it must run after that and
// before another identification is added. At column 1 bucket and identification numbers are the
// same and the place is not used.
std::string_view UsageRecords::identification_of(std::uint32_t bucket, std::uint32_t place) const {
    if (key_at_ == 0) return ids_.at(bucket);
    return ids_.at(key_ids_[key_ids_at_[bucket] + place]);
}

void UsageRecords::order_keys() {
    order_.resize(buckets_.size());
    for (std::uint32_t b = 0; b < order_.size(); ++b) order_[b] = b;
    // No two buckets share a key, so the sort needs no rule for ties.
    std::sort(order_.begin(), order_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return key_of(a) < key_of(b); });
    if (key_at_ == 0) return;
    // The identifications of the keys lie end to end in one array. Buckets with 2, 1 and 3 of them
    // start at 0, 2 and 3, and the array holds 6.
    key_ids_at_.resize(buckets_.size());
    std::uint32_t at = 0;
    for (std::size_t b = 0; b < buckets_.size(); ++b) {
        key_ids_at_[b] = at;
        at += buckets_[b].ids;
    }
    key_ids_.resize(at);
    for (std::uint32_t id = 0; id < id_places_.size(); ++id) {
        const IdPlace p = id_places_[id];
        key_ids_[key_ids_at_[p.bucket] + p.place] = id;
    }
}

// The layout of a group is the count of identifications, their text, the count of words and the
// words. UsageRunReader::next_group() reads it in this order, so the two must change together.
void UsageRecords::spill() {
    order_keys();
    if (!out_) out_.emplace(disk_);
    std::uint64_t bytes = 0;
    for (const std::uint32_t b : order_) {
        const Bucket& bucket = buckets_[b];
        out_->write_word(bucket.ids);
        for (std::uint32_t place = 0; place < bucket.ids; ++place) {
            out_->write(identification_of(b, place));
        }
        const std::size_t words = WordChunks::size_of(bucket.words);
        out_->write_word(static_cast<std::uint32_t>(words));
        WordListReader chunks(bucket.words);
        const std::uint32_t* at = nullptr;
        const std::uint32_t* end = nullptr;
        while (chunks.next_chunk(at, end)) {
            out_->write(std::string_view(reinterpret_cast<const char*>(at),
                                         static_cast<std::size_t>(end - at) * sizeof *at));
        }
        // The reader finds the run's end and the next run's start from this sum alone. A group of
        // one identification and 3 words takes 8 + 14 + 12 = 34 bytes.
        bytes += 2 * sizeof(std::uint32_t) + std::size_t{bucket.ids} * kIdWidth +
                 words * sizeof(std::uint32_t);
    }
    out_->end_run();
    run_bytes_.push_back(bytes);
    clear_held();
}

// Identification, key and bucket numbers index one another's tables, so they are emptied together
// and numbering starts again at 0 for the next run.
void UsageRecords::clear_held() {
    ids_.clear();
    keys_.clear();
    id_places_.clear();
    buckets_.clear();
    chunks_.reset();
    table_bytes_ = 0;
    order_.clear();
    key_ids_at_.clear();
    key_ids_.clear();
}

bool UsageRecords::finish() {
    order_keys();
    next_key_ = 0;
    group_runs_.clear();
    group_run_at_ = 0;
    group_held_ = false;
    source_ = Source::kNone;
    at_ = end_ = nullptr;
    runs_.clear();
    if (!out_) return true;
    // Closing writes out what is still buffered, which must happen before the readers open the
    // file.
    out_->close();
    out_.reset();
    if (!disk_.find_first(kUsageFile)) return false;
    // A reader for every run, each from where its run starts, at its first group.
    runs_.reserve(run_bytes_.size());
    // Runs lie back to back: sizes of 340 and 500 bytes start at 0 and 340.
    std::uint64_t offset = 0;
    for (const std::uint64_t bytes : run_bytes_) {
        runs_.emplace_back(disk_, offset, bytes, key_at_);
        runs_.back().next_group();
        offset += bytes;
    }
    return true;
}

bool UsageRecords::refill() {
    if (source_ == Source::kHeld) return held_words_.next_chunk(at_, end_);
    if (source_ == Source::kRun) return run_->next_words(at_, end_);
    return false;
}

void UsageRecords::switch_identification(std::uint32_t place) {
    if (source_ == Source::kRun) {
        // A place read from the file is checked, while one from the held lists was set by add() in
        // this same object.
        if (place >= run_->identifications()) usage_work_file_not_as_written();
        identification_ = run_->identification(place);
        return;
    }
    identification_ = identification_of(bucket_, place);
}

// With next keys B, A and A in three runs and A held, the least is A: the second and third runs
// form the group and the held records join it. The first run stays at B for a later call.
bool UsageRecords::next_key_group() {
    // The runs that gave the group just read go on to their next.
    for (const std::size_t r : group_runs_) runs_[r].next_group();
    group_runs_.clear();
    group_run_at_ = 0;
    // The least key of the runs' next groups and the next bucket held.
    std::string_view least;
    bool any = false;
    for (const UsageRunReader& run : runs_) {
        if (run.has_group() && (!any || run.key() < least)) {
            least = run.key();
            any = true;
        }
    }
    const bool held = next_key_ < order_.size();
    const std::string_view held_key = held ? key_of(order_[next_key_]) : std::string_view();
    if (held && (!any || held_key < least)) {
        least = held_key;
        any = true;
    }
    if (!any) return false;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        if (runs_[r].has_group() && runs_[r].key() == least) group_runs_.push_back(r);
    }
    group_held_ = held && held_key == least;
    return true;
}

// Runs come before the held records, and earlier runs before later ones, which keeps equal keys in
// the order they were added.
bool UsageRecords::next_source() {
    at_ = end_ = nullptr;
    for (;;) {
        if (group_run_at_ < group_runs_.size()) {
            source_ = Source::kRun;
            run_ = &runs_[group_runs_[group_run_at_++]];
            identification_ = run_->identification(0);
            return true;
        }
        if (group_held_) {
            group_held_ = false;
            source_ = Source::kHeld;
            // The held position moves on only here, so a held key waits while smaller keys come
            // from the runs.
            bucket_ = order_[next_key_++];
            held_words_ = WordListReader(buckets_[bucket_].words);
            identification_ = identification_of(bucket_, 0);
            return true;
        }
        source_ = Source::kNone;
        if (!next_key_group()) return false;
    }
}

bool UsageRecords::next_in_turn(UsageEntry& entry) {
    for (;;) {
        std::uint32_t word = 0;
        if (!take_word(word)) {
            if (!next_source()) return false;
            continue;
        }
        const std::uint32_t top = word >> kTopShift;
        if (top < kCodes) {
            entry.code = code_text(top);
            entry.identification = identification_;
            entry.hours = hours_of_one_word(word);
            return true;
        }
        if (top == kSwitchMark) {
            switch_identification(word & kLowMask);
            continue;
        }
        const std::uint32_t code = word & kLowMask;
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        // The low word must be taken before the high one. Either may lie in the next chunk, which
        // take_word() fetches.
        if (top != kWideMark || code >= kCodes || !take_word(low) || !take_word(high)) {
            usage_work_file_not_as_written();
        }
        entry.code = code_text(code);
        entry.identification = identification_;
        entry.hours = hours_of_wide(low, high);
        return true;
    }
}

// Readers and writer are let go before the file is deleted. Without a recorded run, a file of that
// name is left alone.
void UsageRecords::remove_work_file() {
    source_ = Source::kNone;
    at_ = end_ = nullptr;
    group_runs_.clear();
    group_run_at_ = 0;
    runs_.clear();
    out_.reset();
    if (!run_bytes_.empty() && disk_.find_first(kUsageFile)) disk_.delete_file(kUsageFile);
    run_bytes_.clear();
}

}  // namespace vk::activitylog
