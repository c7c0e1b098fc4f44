#pragma once
// What a run of the activity log program that never reached its own clean-up leaves.
#include "platform/dos_fs.h"

namespace vk::activitylog {

// Removes the work files VKX-X001, VKX-X002, VKX-S003 and VKX-S004 that an earlier run, ended
// before its own clean-up (killed, a crash, the power gone), left; called under the run's
// lock, so no running program's files are touched. Throws DosError.
void remove_stale_work_files(DosFs& disk);

}  // namespace vk::activitylog
