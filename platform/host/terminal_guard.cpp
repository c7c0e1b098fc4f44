#include "platform/host/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace vk {

namespace {

enum class Kind {
    kEnding,  // sent to the process: raised again once the terminal is back
    kFault,   // raised by the processor as well: the handler may itself fault
};

struct GuardedSignal {
    int number;
    Kind kind;
};

// Every signal whose default action ends the process, but SIGXFSZ (a full file is a write
// error here, see HostMachine), SIGPROF (a profiler's) and the rarely sent rest.
constexpr std::array kSignals = {
    GuardedSignal{SIGINT, Kind::kEnding},  GuardedSignal{SIGTERM, Kind::kEnding},
    GuardedSignal{SIGHUP, Kind::kEnding},  GuardedSignal{SIGQUIT, Kind::kEnding},
    GuardedSignal{SIGABRT, Kind::kEnding}, GuardedSignal{SIGPIPE, Kind::kEnding},
    GuardedSignal{SIGALRM, Kind::kEnding}, GuardedSignal{SIGVTALRM, Kind::kEnding},
    GuardedSignal{SIGXCPU, Kind::kEnding}, GuardedSignal{SIGUSR1, Kind::kEnding},
    GuardedSignal{SIGUSR2, Kind::kEnding}, GuardedSignal{SIGSEGV, Kind::kFault},
    GuardedSignal{SIGBUS, Kind::kFault},   GuardedSignal{SIGFPE, Kind::kFault},
    GuardedSignal{SIGILL, Kind::kFault},   GuardedSignal{SIGTRAP, Kind::kFault},
    GuardedSignal{SIGSYS, Kind::kFault},
};

// Faults that the instruction which caused them raises again when it is run again.
bool reruns(int sig) {
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

// A handler for a stack overflow cannot run on the stack that overflowed.
constexpr std::size_t kHandlerStackSize = 64 * 1024;

// A signal handler gets no argument to find its data by, so what it needs lives here, in
// fixed storage it can read without allocating or locking.
struct RestoreData {
    int fd = -1;
    char reset[512] = {};
    std::size_t reset_length = 0;
    bool have_modes = false;
    termios modes{};
    bool installed = false;
    std::array<bool, kSignals.size()> taken{};  // false: ignored when the guard came
    std::array<struct sigaction, kSignals.size()> previous{};
    bool own_stack = false;  // g_handler_stack is the one in use
};
RestoreData g_restore;
// Apart from the data above, which has values to start from: all zeros, the stack takes no
// room in the program file and no memory until a handler runs on it.
alignas(16) std::array<char, kHandlerStackSize> g_handler_stack;

extern "C" void restore_terminal_and_die(int sig, siginfo_t* info, void*) {
    const int saved_errno = errno;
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
    // SA_RESETHAND has put the default action back. A fault of the processor itself
    // (si_code above 0) comes again when the faulting instruction is run again, and the
    // default action then dumps the core as it stood at the fault.
    errno = saved_errno;
    if (reruns(sig) && info != nullptr && info->si_code > 0) return;
    // Any other signal is raised again: at once for a fault (SA_NODEFER), for the rest as
    // soon as the handler returns and the signal is unblocked.
    ::raise(sig);
    errno = saved_errno;
}

void use_handler_stack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    stack_t ours{};
    ours.ss_sp = g_handler_stack.data();
    ours.ss_size = g_handler_stack.size();
    g_restore.own_stack = sigaltstack(&ours, nullptr) == 0;
}

}  // namespace

void install_terminal_restore(const CursesDisplay& display) {
    // Block the signals while the data changes, so a handler never sees half of it.
    sigset_t block, old;
    sigemptyset(&block);
    for (const GuardedSignal& s : kSignals) sigaddset(&block, s.number);
    sigprocmask(SIG_BLOCK, &block, &old);

    g_restore.fd = display.output_fd();
    const std::string& reset = display.reset_sequence();
    g_restore.reset_length = std::min(reset.size(), sizeof g_restore.reset);
    std::memcpy(g_restore.reset, reset.data(), g_restore.reset_length);
    g_restore.have_modes = display.original_modes().has_value();
    if (g_restore.have_modes) g_restore.modes = *display.original_modes();

    const bool first = !g_restore.installed;
    if (first) use_handler_stack();
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (!first && !g_restore.taken[i]) continue;
        struct sigaction action {};
        action.sa_sigaction = restore_terminal_and_die;
        // A second signal waits until the terminal is back; by then the first has ended
        // the process.
        action.sa_mask = block;
        action.sa_flags = SA_SIGINFO | SA_RESETHAND;
        if (kSignals[i].kind == Kind::kFault) {
            // A fault inside the handler gets the default action at once instead of
            // waiting behind a blocked signal.
            sigdelset(&action.sa_mask, kSignals[i].number);
            action.sa_flags |= SA_NODEFER | SA_ONSTACK;
        }
        if (!first) {
            sigaction(kSignals[i].number, &action, nullptr);
            continue;
        }
        // Set and asked for what was there in one call, the signal blocked meanwhile. An
        // ignored signal was meant not to end this process (nohup, a shell's background
        // job): it is ignored again at once, which also drops one sent in between.
        sigaction(kSignals[i].number, &action, &g_restore.previous[i]);
        g_restore.taken[i] = g_restore.previous[i].sa_handler != SIG_IGN;
        if (!g_restore.taken[i]) sigaction(kSignals[i].number, &g_restore.previous[i], nullptr);
    }
    g_restore.installed = true;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void remove_terminal_restore() {
    if (!g_restore.installed) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (g_restore.taken[i]) sigaction(kSignals[i].number, &g_restore.previous[i], nullptr);
    }
    if (g_restore.own_stack) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        g_restore.own_stack = false;
    }
    g_restore.installed = false;
    g_restore.fd = -1;
}

}  // namespace vk
