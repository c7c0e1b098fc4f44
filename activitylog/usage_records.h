#pragma once
// The usage lines of a report run, for the identification summary: one small record per
// pair (its activity code, its hours and the number of its identification in a table of
// the distinct identifications), put in the summary's order by a stable counting sort on
// the identification from the sort start column on. Equal keys keep the order in which
// their pairs were read.
//
// Memory stays bounded at any log size: once the records pass the memory budget, they go
// sorted to the work file VKX-S003, one sorted run after another, and the summary reads
// the runs and the records still held merged into one order. The work file is made only
// for that, anew and owner-only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activitylog/reports/identification_table.h"
#include "framework/files/exact_numbers.h"
#include "framework/files/sequential_file.h"
#include "platform/dos_fs.h"
#include "platform/dos_stream.h"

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
    bool spilled() const { return !run_lines_.empty(); }

    // Puts the records in order for reading. False when the work file the records went
    // to is no longer there. Throws DosError.
    bool finish();
    // The next usage line in order; false after the last. Throws DosError when the work
    // file cannot be read or holds what the run did not write.
    bool next(UsageEntry& entry);
    // Deletes the work file the records went to, once the summary is printed.
    void remove_work_file();

  private:
    struct Record {
        std::uint32_t code_and_id;  // code number (main x 9 + sub) in the top byte
        std::uint32_t hours_low;
        std::int32_t hours_high;
    };
    // A line of a work file, read back.
    struct FileLine {
        std::string text;
        std::string_view key;
    };
    // One sorted run of the work file as it is read back, a block at a time.
    struct RunReader {
        std::optional<DosReadStream> in;
        std::string buffer;
        std::size_t at = 0;
        std::uint64_t lines_left = 0;
        // Two lines in turn, so that the entry of the line read last stays valid.
        FileLine lines[2];
        int current = 0;
        bool ready = false;
    };

    std::string_view key_of_id(std::uint32_t id) const;
    // The records in order, by the identification keys.
    void sort_records();
    // Writes the sorted records to the work file, as its next run.
    void spill();
    bool read_file_line(RunReader& run, FileLine& line);
    void entry_of_record(const Record& r, UsageEntry& entry) const;
    void entry_of_line(const FileLine& line, UsageEntry& entry) const;
    std::string_view record_key(const Record& r) const;

    DosFs& disk_;
    std::size_t key_at_;  // where the key starts in the identification
    std::size_t record_limit_;
    std::uint64_t added_ = 0;

    std::vector<Record> records_;
    IdentificationTable ids_;  // the distinct identifications, 14 characters each

    std::optional<SequentialWriter> out_;   // the work file while runs are written
    std::vector<std::uint64_t> run_lines_;  // the lines of each run in it
    std::vector<RunReader> runs_;           // reading: the runs of the work file

    // Reading: the next sorted record held.
    std::size_t next_record_ = 0;
};

}  // namespace vk::activitylog
