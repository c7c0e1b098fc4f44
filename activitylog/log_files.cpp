#include "activitylog/log_files.h"

#include <string>

#include "platform/dos_stream.h"

namespace vk::activitylog {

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

}  // namespace vk::activitylog
