#include "platform/host/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace vk {

std::int64_t TerminalKeyboard::now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TerminalKeyboard::read_available(int timeout_ms) {
    const std::size_t budget = kPollBudget;
    std::array<pollfd, 2> watched = {pollfd{fd_, POLLIN, 0}, pollfd{wake_fd_, POLLIN, 0}};
    const nfds_t count = wake_fd_ >= 0 ? 2 : 1;
    int ready = ::poll(watched.data(), count, timeout_ms);
    if (ready < 0) return;  // interrupted (a resize signal, say): the caller waits again
    if (count == 2 && (watched[1].revents & POLLIN) != 0) {
        char drained[64];
        while (::read(wake_fd_, drained, sizeof drained) > 0) {
        }
        woken_ = true;
    }
    pollfd& p = watched[0];
    if (p.revents == 0) ready = 0;
    if (ready == 0) more_waiting_ = false;
    std::array<std::uint8_t, kReadBudget> buffer;
    std::size_t taken = 0;
    while (ready > 0) {
        if ((p.revents & POLLIN) == 0) {
            // Hung up or broken with nothing left to read.
            if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) at_end_ = true;
            more_waiting_ = false;
            return;
        }
        if (taken == budget) {
            more_waiting_ = true;
            return;
        }
        const std::size_t wanted = std::min(buffer.size(), budget - taken);
        const ssize_t n = ::read(fd_, buffer.data(), wanted);
        if (n == 0) {
            at_end_ = true;
            more_waiting_ = false;
            return;
        }
        if (n < 0) {
            if (errno != EINTR && errno != EAGAIN) at_end_ = true;
            return;
        }
        // Stamped on arrival, so the gaps the parser sees are the gaps the user made. Bytes
        // left unread by an earlier call were there when it stopped.
        const std::int64_t stamp = more_waiting_ ? waiting_since_ms_ : now_ms();
        for (ssize_t i = 0; i < n; ++i) parser_.feed(buffer[static_cast<std::size_t>(i)], stamp);
        taken += static_cast<std::size_t>(n);
        waiting_since_ms_ = stamp;
        // A terminal hands over all it holds in one read: a short one has emptied it.
        if (static_cast<std::size_t>(n) < wanted) {
            more_waiting_ = false;
            return;
        }
        p.revents = 0;
        ready = ::poll(&p, 1, 0);
        if (ready == 0) more_waiting_ = false;
    }
}

std::int64_t TerminalKeyboard::decode_time(std::int64_t now) const {
    // At the end of the input nothing will complete what is left, so it counts as complete.
    if (at_end_) return std::max(now, parser_.deadline().value_or(now));
    return more_waiting_ ? waiting_since_ms_ : now;
}

std::optional<Key> TerminalKeyboard::poll(int wait_ms) {
    const bool forever = wait_ms < 0;
    const std::int64_t end = now_ms() + std::max(wait_ms, 0);
    // A look reads what has come; a wait reads when the poll says something has.
    bool look = wait_ms == 0;
    while (true) {
        if (!at_end_ && (look || more_waiting_)) read_available(0);
        look = false;
        const std::int64_t now = now_ms();
        if (auto key = parser_.next(decode_time(now))) return key;
        if (at_end_ && parser_.empty()) throw std::runtime_error(kClosedText);
        if (std::exchange(woken_, false)) return std::nullopt;
        if (!forever && now >= end) return std::nullopt;
        if (more_waiting_) continue;  // read on at once

        // Wake at the end of the wait or when an unfinished sequence resolves, whichever
        // comes first; the parser's deadline lies ahead of now whenever it is waiting.
        std::optional<std::int64_t> wake;
        if (!forever) wake = end;
        if (const auto deadline = parser_.deadline())
            wake = std::min(wake.value_or(*deadline), *deadline);
        const int timeout =
            wake ? static_cast<int>(std::clamp<std::int64_t>(*wake - now, 1, 1 << 30)) : -1;
        read_available(timeout);
    }
}

}  // namespace vk
