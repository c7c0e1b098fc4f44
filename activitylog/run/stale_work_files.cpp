/*
 * Deletes leftover work files by fixed name, passing over those not found on the disk.
 */
#include "activitylog/run/stale_work_files.h"

#include <string_view>

#include "activitylog/usage_file.h"
#include "framework/files/log_files.h"

namespace vk::activitylog {

void remove_stale_work_files(DosFs& disk) {
    // A DosError thrown at one name leaves the names after it untried.
    for (const std::string_view name :
         {kLogCopyFile, kLogBackupWorkFile, kUsageFile, kSortedUsageFile}) {
        if (disk.find_first(name)) disk.delete_file(name);
    }
}

}  // namespace vk::activitylog
