#include "platform/host/frame_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk {

FrameOutput::FrameOutput(int terminal_fd) : terminal_fd_(terminal_fd) {
    curses_fd_ = ::fcntl(terminal_fd, F_DUPFD_CLOEXEC, 0);
    if (curses_fd_ < 0) throw std::runtime_error("the terminal cannot be opened for drawing");
    stream_ = ::fdopen(curses_fd_, "w");
    if (stream_ == nullptr) {
        ::close(curses_fd_);
        throw std::runtime_error("the terminal cannot be opened for drawing");
    }
}

FrameOutput::~FrameOutput() {
    std::fclose(stream_);
    if (memory_fd_ >= 0) ::close(memory_fd_);
}

bool FrameOutput::collect() {
    if (memory_fd_ >= 0) return true;
    std::fflush(stream_);
    const int memory = ::memfd_create("vantorik-frame", MFD_CLOEXEC);
    if (memory < 0) return false;
    // The stream's descriptor now names the memory file: curses writes there. Both
    // descriptors share one file offset.
    if (::dup3(memory, curses_fd_, O_CLOEXEC) < 0) {
        ::close(memory);
        return false;
    }
    memory_fd_ = memory;
    return true;
}

void FrameOutput::send() {
    std::fflush(stream_);
    if (memory_fd_ < 0) return;
    // Read from the start until the end: a frame seldom fills the buffer even once.
    std::size_t size = 0;
    for (;;) {
        if (buffer_.size() - size < kReadChunk) buffer_.resize(size + kReadChunk);
        const ssize_t got = ::pread(memory_fd_, buffer_.data() + size, buffer_.size() - size,
                                    static_cast<off_t>(size));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
        if (size < buffer_.size()) break;
    }
    if (size == 0) return;
    if (::ftruncate(memory_fd_, 0) != 0) {
        // The offset is put back all the same: the next frame writes over this one.
    }
    ::lseek(memory_fd_, 0, SEEK_SET);
    const char* at = buffer_.data();
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(terminal_fd_, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace vk
