#include "platform/host/background_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace vk {

BackgroundWriter::BackgroundWriter(int fd) : fd_(fd) {
    // Signals stay the program's: its thread alone takes them (a resize, a hang-up, Ctrl-C).
    sigset_t all, before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (...) {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        throw;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool BackgroundWriter::hand_over(std::string_view bytes) {
    spare_.assign(bytes.data(), bytes.size());
    return hand_over(spare_);
}

bool BackgroundWriter::hand_over(std::string& block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !block_waiting_; });
    if (failed_) {
        errno = error_;
        return false;
    }
    block_.swap(block);
    block_waiting_ = true;
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool BackgroundWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !block_waiting_; });
    if (failed_) {
        errno = error_;
        return false;
    }
    return true;
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return block_waiting_ || stopping_; });
        // A block handed over before the end is written all the same.
        if (!block_waiting_) return;
        lock.unlock();
        int error = 0;
        std::string_view rest(block_);
        while (!rest.empty()) {
            const ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n > 0) {
                rest.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            error = n < 0 ? errno : EIO;
            break;
        }
        // The disk starts on what is written now, so that the sync at the job's end has
        // little left to wait for.
        if (error == 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        lock.lock();
        if (error != 0 && !failed_) {
            failed_ = true;
            error_ = error;
        }
        block_waiting_ = false;
        lock.unlock();
        changed_.notify_all();
        lock.lock();
    }
}

}  // namespace vk
