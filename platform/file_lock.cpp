#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace vk {

namespace {

constexpr int kRetryMs = 10;
// A name renamed over this often while the lock is taken is not waited for further.
constexpr int kMostReplacements = 100;

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), outcome_(other.outcome_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = other.outcome_;
    }
    return *this;
}

void FileLock::release() {
    // Closing the only descriptor of the open file drops its lock.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

FileLock lock_file(const DosFs& disk, std::string_view dos_path, LockMode mode, Clock& clock,
                   int wait_ms) {
    std::filesystem::path host;
    try {
        host = disk.host_file(dos_path);
    } catch (const DosError&) {
        return {};
    }
    const int operation = (mode == LockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int waited = 0;
    for (int replaced = 0; replaced <= kMostReplacements; ++replaced) {
        // O_NONBLOCK: a FIFO put in the file's place never hangs the program.
        const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return {};
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !(S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode))) {
            ::close(fd);
            return {};
        }
        for (;;) {
            if (::flock(fd, operation) == 0) break;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                ::close(fd);
                return {};
            }
            if (waited >= wait_ms) {
                ::close(fd);
                return FileLock(-1, LockOutcome::kBusy);
            }
            clock.sleep_ms(kRetryMs);
            waited += kRetryMs;
        }
        struct stat named {};
        if (::stat(host.c_str(), &named) != 0) {
            // The file went while the lock was taken: there is nothing to hold.
            ::close(fd);
            return {};
        }
        if (same_file(opened, named)) return FileLock(fd, LockOutcome::kLocked);
        // Renamed over while waiting: the lock holds a file that is no longer the one
        // the name stands for.
        ::close(fd);
    }
    return FileLock(-1, LockOutcome::kBusy);
}

}  // namespace vk
