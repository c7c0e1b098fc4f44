/*
 * Writes sorted runs to the usage work file through a block buffer and reads one run back group by
 * group, checking its structure on the way. The file holds no marks between runs, so a reader
 * depends on the offset and size its caller kept. For each group, next_group() loads the
 * identifications and the word count, and next_words() must then be called until the words are
 * used up before the next group can be read.
 */
#include "activitylog/usage_runs.h"

#include <algorithm>
#include <cstring>

#include "activitylog/usage_file.h"
#include "activitylog/usage_words.h"
#include "platform/dos_error.h"

namespace vk::activitylog {

namespace {

constexpr std::size_t kIdWidth = 14;
// Each run is read a block at a time; there is one block for every run.
constexpr std::size_t kReadBlockBytes = std::size_t{64} << 10;
// Runs go to the file a block at a time.
constexpr std::size_t kWriteBlockBytes = std::size_t{64} << 10;
// Words are handed out this many at a time.
constexpr std::size_t kWordBatch = 4096;

}  // namespace

// Does not return, so the code after a failed check can rely on what was checked.
void usage_work_file_not_as_written() {
    throw DosError(DosErrorCode::kInputPastEnd, std::string(kUsageFile));
}

UsageRunWriter::UsageRunWriter(DosFs& disk) : file_(disk, kUsageFile, FileAccess::kOwnerOnly) {
    buffer_.reserve(kWriteBlockBytes);
}

// What is buffered goes out first, so bytes reach the file in the order given. With 65,000 bytes
// waiting, 1,000 more would pass 65,536, so the 65,000 are written and the 1,000 start the buffer
// anew.
void UsageRunWriter::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kWriteBlockBytes) end_run();
    if (bytes.size() >= kWriteBlockBytes) {
        file_.write(bytes);
        return;
    }
    buffer_ += bytes;
}

// Only empties the buffer; write() also uses it in the middle of a run.
void UsageRunWriter::end_run() {
    if (buffer_.empty()) return;
    file_.write(buffer_);
    buffer_.clear();
}

void UsageRunWriter::close() {
    end_run();
    file_.close();
}

UsageRunReader::UsageRunReader(const DosFs& disk, std::uint64_t offset, std::uint64_t bytes,
                               std::size_t key_at)
    : left_(bytes), key_at_(key_at) {
    in_.emplace(disk, kUsageFile, LinkUse::kRefuse);
    in_->skip(offset);
    buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, kReadBlockBytes)));
}

// A request may span several blocks, and a short read from the file is simply continued. left_
// counts the run's bytes not yet fetched, so reading stops with an error rather than running on
// into the next run.
void UsageRunReader::read(char* to, std::size_t bytes) {
    while (bytes > 0) {
        if (at_ == have_) {
            if (left_ == 0) usage_work_file_not_as_written();
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(left_, buffer_.size()));
            const std::size_t got = in_->read(buffer_.data(), wanted);
            if (got == 0) usage_work_file_not_as_written();
            left_ -= got;
            at_ = 0;
            have_ = got;
        }
        const std::size_t n = std::min(bytes, have_ - at_);
        std::memcpy(to, buffer_.data() + at_, n);
        at_ += n;
        to += n;
        bytes -= n;
    }
}

std::uint32_t UsageRunReader::read_word() {
    std::uint32_t word = 0;
    read(reinterpret_cast<char*>(&word), sizeof word);
    return word;
}

std::string_view UsageRunReader::key() const {
    return std::string_view(ids_).substr(key_at_, kIdWidth - key_at_);
}

std::string_view UsageRunReader::identification(std::uint32_t place) const {
    return std::string_view(ids_).substr(std::size_t{place} * kIdWidth, kIdWidth);
}

bool UsageRunReader::next_group() {
    // A group is left only once its words are read.
    if (words_left_ != 0) usage_work_file_not_as_written();
    // The key is a view into ids_, so it is copied before the new group overwrites that text.
    if (has_group_) previous_key_.assign(key());
    has_group_ = false;
    if (at_ == have_ && left_ == 0) return false;
    const std::uint32_t count = read_word();
    // Checked before the resize, so a damaged count cannot ask for a huge block of memory.
    if (count == 0 || count > usage_words::kMaxIdsPerKey) usage_work_file_not_as_written();
    ids_.resize(std::size_t{count} * kIdWidth);
    read(ids_.data(), ids_.size());
    identifications_ = count;
    // Every identification of a group has its key, and the keys of a run ascend.
    const std::string_view first = key();
    for (std::uint32_t i = 1; i < count; ++i) {
        if (identification(i).substr(key_at_) != first) usage_work_file_not_as_written();
    }
    // An equal key is refused too, since the writer puts a key in a run only once.
    if (groups_ > 0 && !(std::string_view(previous_key_) < first)) {
        usage_work_file_not_as_written();
    }
    words_left_ = read_word();
    if (words_left_ == 0) usage_work_file_not_as_written();
    ++groups_;
    has_group_ = true;
    return true;
}

// 10,000 words are handed out as 4,096, 4,096 and 1,808. The batches share one buffer, so the
// pointers hold only until the next call.
bool UsageRunReader::next_words(const std::uint32_t*& at, const std::uint32_t*& end) {
    if (words_left_ == 0) return false;
    if (words_.empty()) words_.resize(kWordBatch);
    const std::size_t n = std::min<std::size_t>(words_left_, kWordBatch);
    read(reinterpret_cast<char*>(words_.data()), n * sizeof(std::uint32_t));
    words_left_ -= static_cast<std::uint32_t>(n);
    at = words_.data();
    end = at + n;
    return true;
}

}  // namespace vk::activitylog
