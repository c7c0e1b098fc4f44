#include "activitylog/run/log_copy.h"

#include <algorithm>

#include "activitylog/log_files.h"

namespace vk::activitylog {

namespace {
constexpr std::size_t kChunkBytes = 65536;
}  // namespace

LogCopy::LogCopy(DosFs& disk)
    : disk_(disk), copy_(open_log_copy(disk)), log_(DosReadStream(disk, kLogFile)) {
    chunk_.resize(kChunkBytes);
}

LogCopy::~LogCopy() {
    if (replaced_) return;
    try {
        if (disk_.find_first(kLogCopyFile)) disk_.delete_file(kLogCopyFile);
    } catch (const DosError&) {
        // Left for the next run, which removes it before it starts.
    }
}

void LogCopy::item_read(const StreamItem& item) {
    if (in_line_ && item.line_start == line_start_) {
        line_end_ = item.end;
        return;
    }
    settle_line();
    in_line_ = true;
    line_start_ = item.line_start;
    line_end_ = item.end;
    line_kept_ = false;
    line_deleted_ = false;
}

void LogCopy::settle_line() {
    if (!in_line_) return;
    in_line_ = false;
    if (!line_deleted_ || line_kept_) return;
    copy_to(line_start_);
    skip_to(line_end_);
}

void LogCopy::copy_to(std::uint64_t to) {
    while (read_to_ < to) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(to - read_to_, kChunkBytes));
        const std::size_t n = log_.read(chunk_.data(), want);
        if (n == 0) throw DosError(DosErrorCode::kInputPastEnd, std::string(kLogFile));
        copy_.write_bytes(std::string_view(chunk_.data(), n));
        read_to_ += n;
    }
}

void LogCopy::skip_to(std::uint64_t to) {
    while (read_to_ < to) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(to - read_to_, kChunkBytes));
        const std::size_t n = log_.read(chunk_.data(), want);
        if (n == 0) throw DosError(DosErrorCode::kInputPastEnd, std::string(kLogFile));
        read_to_ += n;
    }
}

void LogCopy::finish() {
    settle_line();
    for (;;) {
        const std::size_t n = log_.read(chunk_.data(), chunk_.size());
        if (n == 0) break;
        copy_.write_bytes(std::string_view(chunk_.data(), n));
        read_to_ += n;
    }
    copy_.close();
    finished_ = true;
}

void LogCopy::replace_log() {
    if (!finished_) finish();
    activitylog::replace_log(disk_);
    replaced_ = true;
}

}  // namespace vk::activitylog
