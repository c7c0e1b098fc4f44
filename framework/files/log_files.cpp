#include "framework/files/log_files.h"

#include <string>

#include "platform/dos_stream.h"

namespace vk {

std::optional<ItemStream> open_log(DosFs& disk) {
    if (!disk.find_first(kLogFile)) return std::nullopt;
    return ItemStream(DosReadStream(disk, kLogFile));
}

SequentialWriter open_log_copy(DosFs& disk) {
    return SequentialWriter(disk, std::string(kLogCopyFile), Durability::kReplacesData);
}

void replace_log(DosFs& disk) {
    // The copy takes the log's name in one rename over it, never by deleting the log
    // first: a rename failing after the delete would leave no log at all. The copy was
    // synced when it was closed, so the rename can only ever show the whole new log.
    if (!disk.find_first(kLogCopyFile)) {
        throw DosError(DosErrorCode::kFileNotFound, std::string(kLogCopyFile));
    }
    replace_file_by_rename(disk, kLogCopyFile, kLogFile, FileAccess::kOwnerOnly);
}

void append_to_log(DosFs& disk, Clock& clock, std::string_view log_path, std::string_view text) {
    const FileLock lock = lock_file(disk, log_path, LockMode::kShared, clock, kAppendWaitMs);
    if (lock.busy()) throw DosError(DosErrorCode::kSharingViolation, std::string(log_path));
    // Identifications and times: a log made here is the owner's alone to read.
    disk.append_file(log_path, text, FileAccess::kOwnerOnly);
}

FileLock lock_for_run(DosFs& disk, Clock& clock) {
    return lock_file(disk, disk.current_directory(), LockMode::kExclusive, clock, 0);
}

FileLock lock_log_for_delete(DosFs& disk, Clock& clock) {
    return lock_file(disk, kLogFile, LockMode::kExclusive, clock, kDeleteRunWaitMs);
}

}  // namespace vk
