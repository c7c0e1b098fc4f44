#include "platform/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace vk {

namespace {

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

// A signal handler gets no argument to find its data by, so what it needs lives here, in
// fixed storage it can read without allocating or locking.
struct RestoreData {
    int fd = -1;
    char reset[512] = {};
    std::size_t reset_length = 0;
    bool have_modes = false;
    termios modes{};
    bool installed = false;
    std::array<struct sigaction, kSignals.size()> previous{};
};
RestoreData g_restore;

extern "C" void restore_terminal_and_die(int sig) {
    if (g_restore.fd >= 0) {
        std::size_t done = 0;
        while (done < g_restore.reset_length) {
            const ssize_t n =
                ::write(g_restore.fd, g_restore.reset + done, g_restore.reset_length - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (g_restore.have_modes) ::tcsetattr(g_restore.fd, TCSADRAIN, &g_restore.modes);
    }
    // The handler was installed with SA_RESETHAND: the default action ends the process
    // once the handler returns and the signal is unblocked.
    ::raise(sig);
}

}  // namespace

void install_terminal_restore(const CursesDisplay& display) {
    // Block the signals while the data changes, so a handler never sees half of it.
    sigset_t block, old;
    sigemptyset(&block);
    for (const int sig : kSignals) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &old);

    g_restore.fd = display.output_fd();
    const std::string& reset = display.reset_sequence();
    g_restore.reset_length = std::min(reset.size(), sizeof g_restore.reset);
    std::memcpy(g_restore.reset, reset.data(), g_restore.reset_length);
    g_restore.have_modes = display.original_modes().has_value();
    if (g_restore.have_modes) g_restore.modes = *display.original_modes();

    struct sigaction action {};
    action.sa_handler = restore_terminal_and_die;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction* keep = g_restore.installed ? nullptr : &g_restore.previous[i];
        sigaction(kSignals[i], &action, keep);
    }
    g_restore.installed = true;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void remove_terminal_restore() {
    if (!g_restore.installed) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &g_restore.previous[i], nullptr);
    }
    g_restore.installed = false;
    g_restore.fd = -1;
}

}  // namespace vk
