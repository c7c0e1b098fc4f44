#pragma once
// The sorted runs of the usage work file VKX-S003, for the identification summary's
// records once they pass their memory budget. A run is a series of key groups in
// ascending order of their keys, each one key's records as they were held: the count of
// its identifications, the identifications (14 characters each, in the order the records
// name them by), the count of its record words and the words. Numbers are 32-bit words in
// the machine's own order: the file lives only for the run that writes it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_fs.h"
#include "platform/dos_stream.h"
#include "platform/file_access.h"

namespace vk::activitylog {

// The run's own work file no longer holds what the run wrote: throws DosError.
[[noreturn]] void usage_work_file_not_as_written();

// Writes the runs: the work file is made anew, owner-only, and each run reaches it whole
// when it ends.
class UsageRunWriter {
  public:
    // Throws DosError when the file cannot be made.
    explicit UsageRunWriter(DosFs& disk);
    void write(std::string_view bytes);
    void write_word(std::uint32_t word) {
        write(std::string_view(reinterpret_cast<const char*>(&word), sizeof word));
    }
    // Puts what the run left in the buffer into the file. Throws DosError.
    void end_run();
    // Throws DosError.
    void close();

  private:
    DosWriteStream file_;
    std::string buffer_;
};

// One run as it is read back, a block at a time and no further than the run's end.
class UsageRunReader {
  public:
    // The run of `bytes` bytes at `offset` in the work file, whose keys are the
    // identifications from key_at on. Throws DosError.
    UsageRunReader(const DosFs& disk, std::uint64_t offset, std::uint64_t bytes,
                   std::size_t key_at);

    // Reads the head of the next key group; false after the last. Throws DosError, also
    // when the group is not one the run can have written.
    bool next_group();
    // Whether a group was read and its key and identifications stand.
    bool has_group() const { return has_group_; }
    std::string_view key() const;
    std::uint32_t identifications() const { return identifications_; }
    // The identification at a place of the group's list (below identifications()).
    std::string_view identification(std::uint32_t place) const;
    // The group's next words as [at, end); false when none are left. Throws DosError.
    bool next_words(const std::uint32_t*& at, const std::uint32_t*& end);

  private:
    void read(char* to, std::size_t bytes);
    std::uint32_t read_word();

    std::optional<DosReadStream> in_;
    std::uint64_t left_;  // bytes of the run not yet read into the buffer
    std::size_t key_at_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t have_ = 0;

    bool has_group_ = false;
    std::string ids_;  // the group's identifications
    std::uint32_t identifications_ = 0;
    std::string previous_key_;
    std::uint64_t groups_ = 0;
    std::uint32_t words_left_ = 0;
    std::vector<std::uint32_t> words_;
};

}  // namespace vk::activitylog
