/*
 * Holds the fixed texts of the built-in activities W and X; the extern declarations in the header
 * let other source files link to these constants.
 */
#include "framework/activities.h"

namespace vk {

const BuiltInActivity kActivityW = {
    "Utilities",
    "Y",
    {"Configuration", "Options", kEnablePasswordMaintenance, "Activity Definition",
     "Batch File Maintenance", "Activity Log Maintenance/Reports", "Main/Sub Menu List", ""}};

// The blanks that end the first and third names bring them to the 39 characters of the second.
const BuiltInActivity kActivityX = {
    "Disk Operating System",
    "Y",
    {"DOS Command Shell - Disk/System        ", "DOS Command Shell - Directory/Path/Type",
     "DOS Command Shell - File               ", "DOS Command Shell - File Manager",
     "Exit to DOS - Temporary", "Exit to DOS - Other Activity   - Set Flag = 1 and Log On",
     "Exit to DOS - System/Power Off - Set Flag = 0 and Log Off", ""}};

}  // namespace vk
