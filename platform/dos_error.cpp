/*
 * Translates host errno values into the small set of DOS error codes and throws them as exceptions
 * whose what() is a finished message. Both throwing helpers end in the DosError constructor, which
 * also keeps the code, file and line for callers that act on them.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace vk {

const char* dos_error_text(DosErrorCode code) {
    switch (code) {
        case DosErrorCode::kFileNotFound:
            return "File not found";
        case DosErrorCode::kPathNotFound:
            return "Path not found";
        case DosErrorCode::kAccessDenied:
            return "Access denied";
        case DosErrorCode::kDiskFull:
            return "Disk full";
        case DosErrorCode::kInputPastEnd:
            return "Input past end of file";
        case DosErrorCode::kBadFileName:
            return "Bad file name";
        case DosErrorCode::kDeviceIoError:
            return "Device I/O error";
        case DosErrorCode::kInvalidData:
            return "Invalid data";
        case DosErrorCode::kSharingViolation:
            return "Sharing violation";
    }
    // Only a value outside the enumerators gets here; without a default label a compiler can point
    // out a new code that has no text.
    return "Unknown error";
}

DosErrorCode dos_error_for_errno(int err) {
    switch (err) {
        case ENOENT:
            return DosErrorCode::kFileNotFound;
        case ENOTDIR:
        case ELOOP:
            return DosErrorCode::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
        case ETXTBSY:
        case ENXIO:
        case EBUSY:
            return DosErrorCode::kAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return DosErrorCode::kDiskFull;
        case ENAMETOOLONG:
            return DosErrorCode::kBadFileName;
        // An errno not listed above, 0 included, counts as a device error.
        default:
            return DosErrorCode::kDeviceIoError;
    }
}

namespace {
std::string describe(DosErrorCode code, const std::string& file, int line) {
    std::string s = dos_error_text(code);
    if (!file.empty()) s += " in " + file;
    if (line > 0) s += ", line " + std::to_string(line);
    return s;
}
}  // namespace

// The base is initialised first, so describe() reads file before it is moved into file_.
DosError::DosError(DosErrorCode code, std::string file, int line)
    : std::runtime_error(describe(code, file, line)),
      code_(code),
      file_(std::move(file)),
      line_(line) {}

void throw_dos_errno(int err, std::string_view dos_name) {
    throw DosError(dos_error_for_errno(err), std::string(dos_name));
}

void throw_dos_error(DosErrorCode code, std::string_view dos_name) {
    throw DosError(code, std::string(dos_name));
}

}  // namespace vk
