#pragma once
// The usage lines of a report run, for the identification summary, in the summary's
// order: by the identification from the sort start column on (the key), equal keys in the
// order their pairs were read. Each pair goes as it is added into the records of its key,
// a word or so each (see usage_words.h); at the end the distinct keys are put in order and
// read key by key, so the records themselves are never sorted or copied.
//
// Memory stays bounded at any log size: once the records pass the memory budget, they go
// to the work file VKX-S003 as one sorted run (see usage_runs.h), one run after another,
// and the summary reads each key's records from the runs in turn and then those still
// held. The work file is made only for that, anew and owner-only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activitylog/reports/identification_table.h"
#include "activitylog/usage_runs.h"
#include "activitylog/usage_words.h"
#include "activitylog/word_chunks.h"
#include "framework/files/exact_numbers.h"
#include "platform/dos_fs.h"

namespace vk::activitylog {

// What the usage records of a run may take before they go to a work file.
inline constexpr std::size_t kUsageMemoryBytes = std::size_t{40} << 20;

// One usage line as the identification summary reads it. The views stay valid until the
// next line is read.
struct UsageEntry {
    std::string_view code;            // "C3"
    std::string_view identification;  // 14 characters
    Thousandths hours = 0;
};

class UsageRecords {
  public:
    // sort_start_column: 1 to 14 within the identification; any other value is taken as 1.
    UsageRecords(DosFs& disk, int sort_start_column, std::size_t memory_bytes = kUsageMemoryBytes);
    UsageRecords(const UsageRecords&) = delete;
    UsageRecords& operator=(const UsageRecords&) = delete;

    // A pair of a countable code ("A" to "Z", "0" to "8") with its 14-character
    // identification. Throws DosError when a work file cannot be written.
    void add(char main_code, char sub_code, std::string_view identification, Thousandths hours);

    // The pairs added.
    std::uint64_t size() const { return added_; }
    // Whether the records went to a work file on the way.
    bool spilled() const { return !run_bytes_.empty(); }

    // Puts the records in order for reading. False when the work file the records went
    // to is no longer there. Throws DosError.
    bool finish();
    // The next usage line in order; false after the last. Throws DosError when the work
    // file cannot be read or holds what the run did not write.
    bool next(UsageEntry& entry) {
        // The usual record, one word of the chunk at hand, without a call.
        if (at_ != end_ && (*at_ >> usage_words::kTopShift) < usage_words::kCodes) {
            const std::uint32_t word = *at_++;
            entry.code = usage_words::code_text(word >> usage_words::kTopShift);
            entry.identification = identification_;
            entry.hours = usage_words::hours_of_one_word(word);
            return true;
        }
        return next_in_turn(entry);
    }
    // Deletes the work file the records went to, once the summary is printed.
    void remove_work_file();

  private:
    // The records of one key in the order they were added.
    struct Bucket {
        WordList words;
        std::uint32_t first_id = 0;  // the identification that brought the key in
        std::uint32_t ids = 1;       // the identifications with the key
        std::uint32_t current = 0;   // the list place of the last record's identification
    };
    // Where an identification's records go (with a sort start column past 1).
    struct IdPlace {
        std::uint32_t bucket;
        std::uint32_t place;  // in the key's list of identifications
    };
    enum class Source { kNone, kRun, kHeld };

    // An identification met for the first time, with a sort start column past 1.
    void place_identification(std::uint32_t id);
    std::size_t bytes_held() const { return chunks_.bytes_used() + table_bytes_; }
    std::string_view key_of(std::uint32_t bucket) const;
    std::string_view identification_of(std::uint32_t bucket, std::uint32_t place) const;
    // The buckets in the order of their keys, and the identifications of each key.
    void order_keys();
    // Writes the records held to the work file, as its next run, and lets them go.
    void spill();
    void clear_held();

    // next() for the records that are not one word of the chunk at hand.
    bool next_in_turn(UsageEntry& entry);
    bool take_word(std::uint32_t& word) {
        while (at_ == end_) {
            if (!refill()) return false;
        }
        word = *at_++;
        return true;
    }
    bool refill();
    void switch_identification(std::uint32_t place);
    // The next run or the records held with the key being read, or the next key's first.
    bool next_source();
    bool next_key_group();

    DosFs& disk_;
    std::size_t key_at_;  // where the key starts in the identification
    std::size_t memory_bytes_;
    std::uint64_t added_ = 0;

    IdentificationTable ids_;         // the distinct identifications, 14 characters each
    IdentificationTable keys_;        // past column 1: the distinct keys, by bucket number
    std::vector<IdPlace> id_places_;  // past column 1: by identification number
    std::vector<Bucket> buckets_;     // at column 1 one for each identification, by number
    WordChunks chunks_;
    std::size_t table_bytes_ = 0;  // what the identifications and keys held take

    // Once ordered: the buckets by key and, past column 1, the identifications of each
    // key's list, from key_ids_at_ of the bucket on.
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> key_ids_at_;
    std::vector<std::uint32_t> key_ids_;

    std::optional<UsageRunWriter> out_;     // the work file while runs are written
    std::vector<std::uint64_t> run_bytes_;  // the size of each run in it
    std::vector<UsageRunReader> runs_;      // reading: the runs of the work file

    // Reading: the key group being read (the runs that hold its key, then perhaps the
    // records held), the source within it and the words at hand.
    std::size_t next_key_ = 0;  // in order_
    std::vector<std::size_t> group_runs_;
    std::size_t group_run_at_ = 0;
    bool group_held_ = false;
    Source source_ = Source::kNone;
    UsageRunReader* run_ = nullptr;
    std::uint32_t bucket_ = 0;
    WordListReader held_words_;
    const std::uint32_t* at_ = nullptr;
    const std::uint32_t* end_ = nullptr;
    std::string_view identification_;
};

}  // namespace vk::activitylog
