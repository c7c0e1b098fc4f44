#include "platform/host/frame_output.h"

#include <fcntl.h>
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
    if (gathered_fd_ >= 0) ::close(gathered_fd_);
}

bool FrameOutput::collect() {
    if (gathered_fd_ >= 0) return true;
    std::fflush(stream_);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    // Room for many whole frames (one is some ten kilobytes at most), so that curses never
    // waits for the pipe in the middle of one.
    ::fcntl(ends[1], F_SETPIPE_SZ, kPipeSize);
    const int flags = ::fcntl(ends[0], F_GETFL);
    // The stream's descriptor now names the pipe: curses writes there.
    if (flags < 0 || ::fcntl(ends[0], F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::dup3(ends[1], curses_fd_, O_CLOEXEC) < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    ::close(ends[1]);
    gathered_fd_ = ends[0];
    return true;
}

void FrameOutput::send() {
    std::fflush(stream_);
    if (gathered_fd_ < 0) return;
    // A read takes all the pipe holds when it is given room for it.
    std::size_t size = 0;
    for (;;) {
        if (buffer_.size() - size < kReadChunk) buffer_.resize(size + kReadChunk);
        const ssize_t got = ::read(gathered_fd_, buffer_.data() + size, buffer_.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
        if (size < buffer_.size()) break;
    }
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
