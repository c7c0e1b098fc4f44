/*
 * Moves file data through host descriptors, after DosFs has turned the DOS path into a host path.
 * A stream owns its descriptor, and -1 marks it closed or moved from: reading then gives 0 bytes,
 * skipping does nothing and writing throws. To replace a file's data, write it under another name,
 * call sync() and close(), then replace_file_by_rename().
 */
#include "platform/dos_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/host_files.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(int err, const std::string& name) {
    throw DosError(dos_error_for_errno(err), name);
}

std::filesystem::path host_of(const DosFs& disk, std::string_view dos_path) {
    return disk.host_file(dos_path);
}

void close_quietly(int fd) {
    if (fd >= 0) ::close(fd);
}

// A link names the file at the end of its chain, which is the one to replace.
fs::path resolved_target(const fs::path& host) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(host, ec))) return host;
    fs::path target = fs::canonical(host, ec);
    return ec ? host : target;
}

}  // namespace

DosReadStream::DosReadStream(const DosFs& disk, std::string_view dos_path, LinkUse links)
    : name_(dos_path) {
    const fs::path host = host_of(disk, dos_path);
    // O_NONBLOCK keeps a FIFO put in the file's place from hanging the program.
    const int no_link = links == LinkUse::kRefuse ? O_NOFOLLOW : 0;
    fd_ = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | no_link);
    if (fd_ < 0) {
        // O_NOFOLLOW makes a link at the last component fail with ELOOP. When links are followed,
        // ELOOP means a loop of links instead.
        if (errno == ELOOP && links == LinkUse::kRefuse) {
            throw DosError(DosErrorCode::kAccessDenied, name_);
        }
        throw_errno(errno, name_);
    }
    // Checked on the open descriptor, so the answer holds for the very file that will be read. The
    // destructor does not run when a constructor throws, so the descriptor is closed here.
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close_quietly(std::exchange(fd_, -1));
        throw DosError(DosErrorCode::kAccessDenied, name_);
    }
}

DosReadStream::~DosReadStream() {
    close_quietly(fd_);
}

DosReadStream::DosReadStream(DosReadStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

DosReadStream& DosReadStream::operator=(DosReadStream&& other) noexcept {
    if (this != &other) {
        close_quietly(fd_);
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

std::size_t DosReadStream::read(char* buf, std::size_t size) {
    if (fd_ < 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buf, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw DosError(DosErrorCode::kDeviceIoError, name_);
    }
}

// Seeking beyond the end is no error: in a 100-byte file at position 90, skip(50) moves to 140 and
// the next read returns 0.
void DosReadStream::skip(std::uint64_t bytes) {
    if (fd_ < 0 || bytes == 0) return;
    if (::lseek(fd_, static_cast<off_t>(bytes), SEEK_CUR) < 0) {
        throw DosError(DosErrorCode::kDeviceIoError, name_);
    }
}

DosWriteStream::DosWriteStream(DosFs& disk, std::string_view dos_path, FileAccess access)
    : disk_(&disk), name_(dos_path) {
    // Made anew, never opened through what stood at the name: a link there left by
    // anyone would otherwise have the stream write over the file it points to.
    fd_ = disk.create_new_file(dos_path, access);
}

DosWriteStream::~DosWriteStream() {
    close_quietly(fd_);
}

DosWriteStream::DosWriteStream(DosWriteStream&& other) noexcept
    : disk_(other.disk_),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      size_(other.size_) {}

DosWriteStream& DosWriteStream::operator=(DosWriteStream&& other) noexcept {
    if (this != &other) {
        close_quietly(fd_);
        disk_ = other.disk_;
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::move(other.name_);
        size_ = other.size_;
    }
    return *this;
}

// size_ is the point to fall back to and grows only after a full success. If 300 bytes stand and
// the next 200 fail after 120, the file is cut from 420 to 300. ftruncate leaves the offset at
// 420, so without the seek a later write would leave a gap of zeros.
void DosWriteStream::write(std::string_view bytes) {
    if (fd_ < 0) throw DosError(DosErrorCode::kAccessDenied, name_);
    try {
        write_to_disk(fd_, bytes, disk_->faults().full_after_bytes, name_);
    } catch (const DosError&) {
        if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0 ||
            ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0) {
            // The error being reported is the one that matters.
        }
        throw;
    }
    size_ += bytes.size();
}

void DosWriteStream::sync() {
    if (fd_ >= 0 && ::fsync(fd_) != 0) throw_errno(errno, name_);
}

// fd_ is cleared before closing, so the destructor does not close the same number again and a
// second call does nothing.
void DosWriteStream::close() {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0) throw_errno(errno, name_);
}

void replace_file_by_rename(DosFs& disk, std::string_view from, std::string_view to,
                            FileAccess access) {
    const std::string to_name(to);
    const fs::path source = host_of(disk, from);
    const fs::path target = resolved_target(host_of(disk, to));
    struct stat src {};
    if (::lstat(source.c_str(), &src) != 0) throw_errno(errno, std::string(from));
    if (!S_ISREG(src.st_mode)) throw DosError(DosErrorCode::kAccessDenied, std::string(from));
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) throw DosError(DosErrorCode::kAccessDenied, to_name);
        if (read_only(st)) throw DosError(DosErrorCode::kAccessDenied, to_name);
        // The mode is set while the file still has its old name, so it never appears under `to`
        // with permissions yet to be changed.
        if (::chmod(source.c_str(), replacement_mode(access, st.st_mode)) != 0) {
            throw_errno(errno, to_name);
        }
    } else if (access == FileAccess::kOwnerOnly && ::chmod(source.c_str(), 0600) != 0) {
        throw_errno(errno, to_name);
    }
    if (::rename(source.c_str(), target.c_str()) != 0) throw_errno(errno, to_name);
    sync_folder(target.parent_path());
    // A link at `to` can lead into another folder, so the two folders may differ even when both
    // DOS names share one.
    if (source.parent_path() != target.parent_path()) sync_folder(source.parent_path());
}

}  // namespace vk
