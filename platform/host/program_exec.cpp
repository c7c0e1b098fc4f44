/*
 * Starts a program in place of this one, or yields an errno to translate for DOS.
 */
#include "platform/host/program_exec.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace vk {

int exec_program(const std::filesystem::path& host_file) {
    // execv discards unwritten stdio buffers with the old process image.
    std::fflush(nullptr);
    std::string arg0 = host_file.string();
    char* argv[] = {arg0.data(), nullptr};
    ::execv(host_file.c_str(), argv);
    return errno;
}

DosErrorCode exec_failure_code(int errno_value) {
    return dos_error_for_errno(errno_value);
}

}  // namespace vk
