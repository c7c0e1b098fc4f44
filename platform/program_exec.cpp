/*
 * Replaces the running process with a host program and turns the errno of a failed attempt into a
 * DOS error code.
 */
#include "platform/program_exec.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace vk {

int exec_program(const std::filesystem::path& host_file) {
    // A successful exec discards stdio buffers, so unwritten output must go out first.
    std::fflush(nullptr);
    std::string arg0 = host_file.string();
    char* argv[] = {arg0.data(), nullptr};
    ::execv(host_file.c_str(), argv);
    // Reached only when execv failed, as success never returns.
    return errno;
}

DosErrorCode exec_failure_code(int errno_value) {
    switch (errno_value) {
        case ENOENT:
            return DosErrorCode::kFileNotFound;
        case ENOTDIR:
        case ELOOP:
            return DosErrorCode::kPathNotFound;
        case EACCES:
        case EPERM:
        case ETXTBSY:
        case EISDIR:
            return DosErrorCode::kAccessDenied;
        case ENAMETOOLONG:
            return DosErrorCode::kBadFileName;
        default:
            return DosErrorCode::kDeviceIoError;
    }
}

}  // namespace vk
