#pragma once
// Starting the next program: the host file replaces this process, as DOS's
// load-and-execute leaves the machine to the program it starts.
#include <filesystem>

#include "platform/dos_error.h"

namespace vk {

// Replaces the process with host_file: no arguments (argv[0] is the path), the same
// environment and current directory. Returns only when that fails, with the errno value
// (errno keeps it too). Output still buffered in this process is flushed first; putting
// the terminal back is the caller's part.
int exec_program(const std::filesystem::path& host_file);

// What DOS reports for a start that failed with that errno value: a missing file is
// "File not found".
DosErrorCode exec_failure_code(int errno_value);

}  // namespace vk
