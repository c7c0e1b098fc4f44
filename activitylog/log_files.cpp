#include "activitylog/log_files.h"

#include <string>

namespace vk::activitylog {

std::optional<ItemReader> open_log(DosFs& disk) {
    if (!disk.find_first(kLogFile)) return std::nullopt;
    return ItemReader(disk.read_file(kLogFile), std::string(kLogFile));
}

SequentialWriter open_log_copy(DosFs& disk) {
    return SequentialWriter(disk, std::string(kLogCopyFile));
}

void replace_log(DosFs& disk) {
    // The copy does not take the log's name by a rename: a DOS rename refuses an existing
    // target, so the log would have to be deleted first, and a rename failing after that
    // would leave no log at all. Instead the copy's lines replace the log's in one
    // rewrite, which either completes or leaves the old log whole. The copy is removed
    // first so that the disk never holds more than the log and one copy of the survivors,
    // as with the rename; when the rewrite then fails the old log still holds every line
    // and the next delete run makes a new copy.
    const std::string survivors = disk.read_file(kLogCopyFile);
    disk.delete_file(kLogCopyFile);
    disk.rewrite_file(kLogFile, survivors);
}

}  // namespace vk::activitylog
