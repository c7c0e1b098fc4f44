/*
 * Fills a temporary file in the target's own folder and gives it the final name only once it is
 * complete. The constructor creates and opens the part file, the caller fills it through the
 * stream or, after hand_over(), by its name, and commit() puts it in place. The flag committed_
 * decides whether the destructor deletes the part file.
 */
#include "export/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vk::logexport {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) {
    return std::strerror(err);
}

}  // namespace

OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {
    // A bare name such as "log.csv" has no parent path, so "." stands in. The part file must share
    // the target's folder, as rename() cannot cross file systems.
    const fs::path folder = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + path_.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw OutputError(path_.string() + ": cannot be written: " + reason(errno));
    ::close(fd);
    part_ = fs::path(name.data());
    out_.open(part_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        std::error_code ec;
        fs::remove(part_, ec);
        throw OutputError(path_.string() + ": cannot be written");
    }
}

OutputFile::~OutputFile() {
    if (committed_) return;
    out_.close();
    std::error_code ec;
    fs::remove(part_, ec);
}

void OutputFile::hand_over() {
    out_.close();
}

void OutputFile::commit() {
    if (out_.is_open()) {
        out_.flush();
        // Buffered bytes may fail only when they go out, so the state is read after the flush and
        // again after the close.
        const bool written = out_.good();
        out_.close();
        if (!written || out_.fail()) throw OutputError(path_.string() + ": write failed");
    }
    const int fd = ::open(part_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved first, because close() may overwrite errno.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        throw OutputError(path_.string() + ": write failed: " + reason(err));
    }
    ::close(fd);
    if (::rename(part_.c_str(), path_.c_str()) != 0) {
        throw OutputError(path_.string() + ": cannot be replaced: " + reason(errno));
    }
    committed_ = true;
}

}  // namespace vk::logexport
