#include "platform/host/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace vk::resize_signal {

namespace {

// A signal handler finds its data nowhere but here. The pipe is made once and kept for
// the life of the process (closed on exec), so that the handler never writes to a
// descriptor being closed.
std::atomic<std::uint64_t> g_changes{0};
std::atomic<int> g_read_end{-1};
std::atomic<int> g_write_end{-1};
std::atomic<bool> g_installed{false};

void on_resize(int) {
    const int saved_errno = errno;
    g_changes.fetch_add(1, std::memory_order_relaxed);
    const int fd = g_write_end.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = 0;
        // A full pipe already wakes the reader: a byte more or less does not matter.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved_errno;
}

}  // namespace

bool install() {
    if (g_installed.exchange(true)) return g_read_end.load() >= 0;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_read_end.store(ends[0]);
        g_write_end.store(ends[1]);
    }
    struct sigaction action {};
    action.sa_handler = on_resize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    return g_read_end.load() >= 0;
}

std::uint64_t count() {
    return g_changes.load(std::memory_order_relaxed);
}

int wake_fd() {
    return g_read_end.load(std::memory_order_relaxed);
}

void drain() {
    const int fd = wake_fd();
    if (fd < 0) return;
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace vk::resize_signal
