#include "activitylog/run/log_copy.h"

#include <algorithm>
#include <limits>

#include "framework/files/log_files.h"

namespace vk::activitylog {

namespace {

constexpr std::size_t kChunkBytes = 65536;
constexpr std::uint64_t kLogEnd = std::numeric_limits<std::uint64_t>::max();

// The writer makes the backup anew and owner-only, as it makes every file of log lines.
SequentialWriter open_backup(DosFs& disk) {
    return SequentialWriter(disk, std::string(kLogBackupWorkFile), Durability::kReplacesData);
}

}  // namespace

LogCopy::LogCopy(DosFs& disk)
    : disk_(disk),
      copy_(open_log_copy(disk)),
      backup_(open_backup(disk)),
      log_(DosReadStream(disk, kLogFile)) {
    chunk_.resize(kChunkBytes);
}

LogCopy::~LogCopy() {
    if (replaced_) return;
    remove_quietly(kLogCopyFile);
    remove_quietly(kLogBackupWorkFile);
}

void LogCopy::remove_quietly(std::string_view name) {
    try {
        if (disk_.find_first(name)) disk_.delete_file(name);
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
    read_to(line_start_, true);
    read_to(line_end_, false);
}

void LogCopy::read_to(std::uint64_t to, bool kept) {
    while (read_to_ < to) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(to - read_to_, kChunkBytes));
        const std::size_t n = log_.read(chunk_.data(), want);
        if (n == 0) {
            if (to == kLogEnd) return;
            // The log is shorter than what was read of it: it changed under the run.
            throw DosError(DosErrorCode::kInputPastEnd, std::string(kLogFile));
        }
        const std::string_view bytes(chunk_.data(), n);
        backup_.write_bytes(bytes);
        if (kept) copy_.write_bytes(bytes);
        read_to_ += n;
    }
}

void LogCopy::finish() {
    settle_line();
    read_to(kLogEnd, true);
    copy_.close();
    backup_.close();
    finished_ = true;
}

void LogCopy::replace_log() {
    if (!finished_) finish();
    // One generation: the older backup goes first, so that the new one never takes the
    // mode a copy put there by hand had. Until the log itself is replaced, the log still
    // holds everything the backup does.
    if (disk_.find_first(kLogBackupFile)) disk_.delete_file(kLogBackupFile);
    replace_file_by_rename(disk_, kLogBackupWorkFile, kLogBackupFile, FileAccess::kOwnerOnly);
    vk::replace_log(disk_);
    replaced_ = true;
}

}  // namespace vk::activitylog
