#pragma once
// vantorik-export as a function: the arguments after the program name, the environment,
// standard output and standard error; returns the exit status (0 done, 1 a failure while
// writing, 2 a bad command line or a shell file missing or unreadable).
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos_fs.h"

namespace vk::logexport {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadUse = 2;

inline constexpr std::string_view kVersion = VK_VERSION;

int run_export(const std::vector<std::string>& args, const DriveMap::Lookup& env, std::ostream& out,
               std::ostream& err);

}  // namespace vk::logexport
