#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace vk {

std::int64_t TerminalKeyboard::now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TerminalKeyboard::read_available(int timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, timeout_ms);
    if (ready < 0) return;  // interrupted (a resize signal, say): the caller waits again
    while (ready > 0) {
        if ((p.revents & POLLIN) == 0) {
            // Hung up or broken with nothing left to read.
            if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) at_end_ = true;
            return;
        }
        std::uint8_t buffer[256];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n == 0) {
            at_end_ = true;
            return;
        }
        if (n < 0) {
            if (errno != EINTR && errno != EAGAIN) at_end_ = true;
            return;
        }
        // Stamped on arrival, so the gaps the parser sees are the gaps the user made.
        const std::int64_t stamp = now_ms();
        for (ssize_t i = 0; i < n; ++i) parser_.feed(buffer[i], stamp);
        p.revents = 0;
        ready = ::poll(&p, 1, 0);
    }
}

std::optional<Key> TerminalKeyboard::poll(int wait_ms) {
    const std::int64_t end = now_ms() + std::max(wait_ms, 0);
    while (true) {
        if (!at_end_) read_available(0);
        const std::int64_t now = now_ms();
        if (auto key = parser_.next(now)) return key;
        if (now >= end) return std::nullopt;

        // Wake at the end of the wait or when an unfinished sequence resolves, whichever
        // comes first; the parser's deadline lies ahead of now whenever it is waiting.
        std::int64_t wake = end;
        if (const auto deadline = parser_.deadline()) wake = std::min(wake, *deadline);
        const auto timeout = static_cast<int>(std::max<std::int64_t>(wake - now, 1));
        if (at_end_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
        } else {
            read_available(timeout);
        }
    }
}

}  // namespace vk
