/*
 * Sets the bytes of a running print job aside in one memory block that spills into a nameless file
 * when more arrive than it holds. append fills the block and has flush empty it into the file,
 * which open_file makes at the first need. A failure on that path is held in error_, and until
 * clear resets it append drops what it is given and keep refuses.
 */
#include "platform/host/print_job_spool.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/host/environment.h"
#include "platform/host/kept_print_jobs.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

// An unnamed file in folder, open for reading and writing, owner only; -1 with errno set.
int unnamed_file_in(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without unnamed files: a named one (mkostemp makes it 0600), gone from
    // the folder at once.
    std::string templ = (folder / ".vantorik-spool-XXXXXX").string();
    const int named = ::mkostemp(templ.data(), O_CLOEXEC);
    if (named < 0) return -1;
    ::unlink(templ.c_str());
    return named;
}

// Loops because write may take fewer bytes than it was offered. On false errno holds the reason,
// which flush puts in its message.
bool write_whole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::vector<fs::path> spool_folders_for(const fs::path& failed_prints) {
    std::vector<fs::path> folders;
    // A bare name such as "failed" has no parent path, which leaves the temporary folder as the
    // sole choice.
    if (failed_prints.has_parent_path()) folders.push_back(failed_prints.parent_path());
    const auto tmp = environment_value("TMPDIR");
    folders.emplace_back(tmp && !tmp->empty() ? *tmp : "/tmp");
    return folders;
}

PrintJobSpool::PrintJobSpool(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

PrintJobSpool::~PrintJobSpool() {
    clear();
}

void PrintJobSpool::spool_in(std::vector<fs::path> folders) {
    // A file already open stays in use, since open_file looks at folders_ only while fd_ is
    // negative.
    folders_ = std::move(folders);
}

void PrintJobSpool::fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    // What was set aside is of no use any more: the disk gets its room back now.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    block_.clear();
    block_.shrink_to_fit();
}

bool PrintJobSpool::open_file() {
    if (fd_ >= 0) return true;
    // Reported when folders_ is empty and the loop never runs.
    int err = ENOENT;
    std::string tried;
    for (const fs::path& folder : folders_) {
        fd_ = unnamed_file_in(folder);
        if (fd_ >= 0) return true;
        err = errno;
        tried += (tried.empty() ? "" : " or ") + folder.string();
    }
    fail("the job could not be spooled in " + (tried.empty() ? std::string("no folder") : tried) +
         ": " + std::strerror(err));
    return false;
}

bool PrintJobSpool::flush() {
    if (block_.empty()) return true;
    if (!open_file()) return false;
    if (!write_whole(fd_, block_)) {
        fail(std::string("the job's spool could not be written: ") + std::strerror(errno));
        return false;
    }
    block_.clear();
    return true;
}

void PrintJobSpool::append(std::string_view bytes) {
    if (!error_.empty()) return;
    if (block_.capacity() < kBlockBytes) block_.reserve(kBlockBytes);
    while (!bytes.empty()) {
        // A full block is written only when more bytes follow: a job of exactly 1048576 bytes
        // stays in memory, while one byte more sends the first 1048576 to the file and leaves 1 in
        // the block.
        if (block_.size() == kBlockBytes && !flush()) return;
        const std::size_t take = std::min(bytes.size(), kBlockBytes - block_.size());
        block_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
    }
}

std::optional<fs::path> PrintJobSpool::keep(const fs::path& folder, const DateTime& when,
                                            std::string& error) {
    // A job that fits one block never needed a file.
    if (error_.empty() && fd_ < 0) return keep_print_job(folder, when, block_, error);
    // The file lacks the job's tail until the block is flushed.
    if (!error_.empty() || !flush()) {
        error = error_;
        return std::nullopt;
    }
    return keep_print_job(folder, when, fd_, error);
}

void PrintJobSpool::clear() {
    // The file has no name left, so closing it gives its room back.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    block_.clear();
    error_.clear();
}

}  // namespace vk
