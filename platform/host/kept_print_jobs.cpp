/*
 * Saves a print job to disk as a file of its own. Both forms of keep_print_job hand keep_with a
 * writer, one for bytes in memory and one for an open file, and both writers end in write_whole.
 * keep_with makes the folder, lets the writer fill a temporary file there, syncs and closes it,
 * and then asks for a free final name. Errors travel as errno values up to keep_with, which turns
 * them into the caller's text.
 */
#include "platform/host/kept_print_jobs.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <system_error>
#include <vector>

#include "platform/host/numbered_file_place.h"
#include "platform/host/print_job_name.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr int kMostJobsInASecond = 100000;
// A spooled job is copied a block at a time, whatever its size.
constexpr std::size_t kCopyBlockBytes = std::size_t{1} << 20;

std::string error_text(int err) {
    return std::strerror(err);
}

}  // namespace

std::string kept_job_file_name(const DateTime& t, int counter) {
    return print_job_file_name(t, counter, ".prn");
}

namespace {

// Writes the job into a new file of the folder with write_job, which returns 0 or the errno
// of its failure, and puts the file in place whole.
std::optional<fs::path> keep_with(const fs::path& folder, const DateTime& when,
                                  const std::function<int(int)>& write_job, std::string& error) {
    // A folder that already exists counts as success. Otherwise the parents are created and mkdir
    // is tried again, so that the folder itself still gets mode 0700 rather than the default of
    // create_directories.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        // The machine's folder itself may be missing yet (a program started by hand).
        std::error_code ec;
        fs::create_directories(folder.parent_path(), ec);
        if (ec || (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)) {
            error = folder.string() + ": " + error_text(errno);
            return std::nullopt;
        }
    }
    // mkostemps replaces the six X's in place, so templ holds the real name afterwards. Its
    // argument 5 is the length of ".part".
    std::string templ = (folder / ".VANTORIK-XXXXXX.part").string();
    // mkostemps makes the file owner only (0600).
    const int fd = ::mkostemps(templ.data(), 5, O_CLOEXEC);
    if (fd < 0) {
        error = folder.string() + ": " + error_text(errno);
        return std::nullopt;
    }
    const fs::path part = templ;
    int err = write_job(fd);
    // Synced before it is placed, so that a final name does not appear for data the disk has
    // refused.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // An earlier error is kept over one from close, and EINTR is let pass because the data is
    // already synced.
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    std::optional<fs::path> placed;
    if (err == 0) {
        placed = place_under_free_name(
            part, folder, kMostJobsInASecond, [&](int n) { return kept_job_file_name(when, n); },
            err);
    }
    if (!placed) {
        ::unlink(part.c_str());
        error = folder.string() + ": " + error_text(err);
    }
    return placed;
}

int write_whole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is reported as a full disk; otherwise the loop could spin
        // forever.
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

std::optional<fs::path> keep_print_job(const fs::path& folder, const DateTime& when,
                                       std::string_view bytes, std::string& error) {
    return keep_with(
        folder, when, [bytes](int fd) { return write_whole(fd, bytes); }, error);
}

std::optional<fs::path> keep_print_job(const fs::path& folder, const DateTime& when, int job_fd,
                                       std::string& error) {
    return keep_with(
        folder, when,
        [job_fd](int fd) {
            std::vector<char> block(kCopyBlockBytes);
            off_t at = 0;
            while (true) {
                // pread with its own offset starts at byte 0 wherever job_fd stands, and leaves
                // that position unmoved. A job of 2.5 MiB takes reads of 1, 1 and 0.5 MiB, then
                // one of 0 that ends the copy.
                const ssize_t got = ::pread(job_fd, block.data(), block.size(), at);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) return errno;
                if (got == 0) return 0;
                if (const int err = write_whole(fd, {block.data(), static_cast<std::size_t>(got)}))
                    return err;
                at += got;
            }
        },
        error);
}

}  // namespace vk
