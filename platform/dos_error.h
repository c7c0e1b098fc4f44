#pragma once
// File errors with their DOS meaning and message text.
#include <stdexcept>
#include <string>
#include <string_view>

namespace vk {

enum class DosErrorCode {
    kFileNotFound,
    kPathNotFound,
    kAccessDenied,
    kDiskFull,
    kInputPastEnd,
    kBadFileName,
    kDeviceIoError,
    kInvalidData,       // a file whose content is not in its format
    kSharingViolation,  // another program holds the file locked
};

// The message DOS programs show: "File not found", "Input past end of file", ...
const char* dos_error_text(DosErrorCode code);

// The DOS meaning of a failed host call on a file (an errno value).
DosErrorCode dos_error_for_errno(int err);

class DosError : public std::runtime_error {
  public:
    // file is the name as the program used it; line is 0 when no line applies.
    DosError(DosErrorCode code, std::string file, int line = 0);
    DosErrorCode code() const { return code_; }
    const std::string& file() const { return file_; }
    int line() const { return line_; }

  private:
    DosErrorCode code_;
    std::string file_;
    int line_;
};

// Throw the DosError for a failed host call (its errno value) or for a DOS error code,
// naming the file as the program wrote it.
[[noreturn]] void throw_dos_errno(int err, std::string_view dos_name);
[[noreturn]] void throw_dos_error(DosErrorCode code, std::string_view dos_name);

}  // namespace vk
