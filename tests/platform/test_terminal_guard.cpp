/*
 * Each test forks a child that takes over a pseudo terminal, installs the terminal guard and then
 * dies of a signal, a real fault or a chosen exit code. The parent judges the way the child ended
 * through EXPECT_EXIT, and then looks at the terminal itself. The order matters: a ChildTerminal
 * is made first, so that it records the modes before a child changes them. Then take_over_then
 * runs inside the death test, and expect_restored comes last, since it reads the output the child
 * left in the master side.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/host/curses_display.h"
#include "platform/host/terminal_guard.h"

namespace vk::test {
namespace {

// A pseudo terminal of 80 x 25 whose slave side a forked child takes over, and whose
// master side the test reads afterwards.
class ChildTerminal {
  public:
    // The slave can be opened only after grantpt and unlockpt have succeeded on the master.
    // O_NOCTTY keeps either side from becoming the test process's controlling terminal.
    ChildTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo terminal");
        }
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) throw std::runtime_error("cannot open the pseudo terminal's slave");
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ioctl(master_, TIOCSWINSZ, &ws);
        // This is the baseline for expect_restored, so it must be taken before a child is forked.
        tcgetattr(slave_, &before_);
    }
    ~ChildTerminal() {
        close(slave_);
        close(master_);
    }
    ChildTerminal(const ChildTerminal&) = delete;
    ChildTerminal& operator=(const ChildTerminal&) = delete;

    // The child writes through this descriptor, which it inherits by the fork. The parent keeps it
    // open too, so the terminal's modes can still be asked for after the child has died.
    int slave() const { return slave_; }

    // The terminal is as it was before the child: its modes back, the alternate screen left.
    void expect_restored() const {
        termios after{};
        ASSERT_EQ(tcgetattr(slave_, &after), 0);
        EXPECT_EQ(after.c_lflag, before_.c_lflag) << "the terminal stayed in raw mode";
        EXPECT_EQ(after.c_iflag, before_.c_iflag);
        const std::string output = everything_sent();
        // The last entry is compared with the last exit, so a child that left the alternate screen
        // and entered it again fails. With the exit at offset 10 and a new entry at 40, left is
        // not greater than entered.
        const std::size_t entered = output.rfind("\x1b[?1049h");
        const std::size_t left = output.rfind("\x1b[?1049l");
        ASSERT_NE(entered, std::string::npos) << "the child never took the terminal over";
        ASSERT_NE(left, std::string::npos) << "the alternate screen was not left";
        EXPECT_GT(left, entered);
    }

  private:
    std::string everything_sent() const {
        // The slave is still open in this process, so a blocking read would wait for ever after
        // the last byte. Without blocking, read returns -1 there and ends the loop. The bytes are
        // consumed, so a second call would not see them again.
        fcntl(master_, F_SETFL, O_NONBLOCK);
        std::string output;
        char buffer[4096];
        for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) {
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return output;
    }

    int master_ = -1;
    int slave_ = -1;
    termios before_{};
};

// In a child of the test: takes over the terminal, installs the guard and meets its end.
void take_over_then(int slave, const std::function<void(CursesDisplay&)>& ending) {
    // Several of the signals tested, such as SIGQUIT and SIGSEGV, dump core by default; the limit
    // of zero keeps the children from leaving core files.
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // Each stream gets its own duplicate, so closing one stream closes neither the other nor the
    // slave descriptor itself.
    std::FILE* out = fdopen(dup(slave), "w");
    std::FILE* in = fdopen(dup(slave), "r");
    CursesDisplay display(out, in, "xterm-256color");
    display.present(TextScreen{});
    install_terminal_restore(display);
    // The ending must not return: a death test whose statement runs to its end counts as failed.
    ending(display);
}

// Each frame hands its own to the next call, so no compiler can turn the calls into a loop.
int overflow_the_stack(volatile char* caller_frame) {
    // The callers here pass the address of a real array or variable, so this exit is not taken and
    // the recursion goes on until the stack is full.
    if (caller_frame == nullptr) return 0;
    volatile char frame[1024];
    frame[0] = static_cast<char>(caller_frame[0] + 1);
    // The addition after the call needs this frame's array, so the frame must stay alive. At 1024
    // bytes or more a frame, a stack of 8 MB is gone within 8192 calls.
    return overflow_the_stack(frame) + frame[0];
}

// The children must write to this test's pseudo terminal, so they are forked, not started
// afresh; death tests run before the tests that start reader threads.
class TerminalGuardDeathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The style is a flag of the whole process, so the old value is kept for TearDown to put
        // back.
        style_ = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "fast");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style_); }

  private:
    std::string style_;
};

TEST_F(TerminalGuardDeathTest, EverySignalThatEndsTheProcessRestoresTheTerminal) {
    for (const int sig :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGPIPE, SIGALRM, SIGVTALRM, SIGXCPU, SIGUSR1,
          SIGUSR2, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
        SCOPED_TRACE(sigabbrev_np(sig));
        ChildTerminal terminal;
        // KilledBySignal wants death by the signal itself. A guard that restored the terminal and
        // then called exit(130) for SIGINT would fail here.
        EXPECT_EXIT(take_over_then(terminal.slave(), [sig](CursesDisplay&) { raise(sig); }),
                    ::testing::KilledBySignal(sig), "");
        terminal.expect_restored();
    }
}

TEST_F(TerminalGuardDeathTest, CrashRestoresTheTerminalAndStillDiesOfTheFault) {
#if defined(VK_SANITIZED) || defined(__SANITIZE_ADDRESS__)
    // The sanitizers take real faults over themselves and end the process their own way.
    GTEST_SKIP() << "real faults are the sanitizers' own under a sanitizer build";
#endif
    struct Crash {
        const char* name;
        int sig;
        std::function<void(CursesDisplay&)> crash;
    };
    const Crash crashes[] = {
        {"write through a null pointer", SIGSEGV,
         [](CursesDisplay&) {
             // The volatile variable hides the null address from the compiler, which could
             // otherwise replace the write with something else than a plain fault.
             volatile std::uintptr_t nowhere = 0;
             *reinterpret_cast<volatile int*>(nowhere) = 1;
         }},
        {"stack overflow", SIGSEGV,
         [](CursesDisplay&) {
             // With the stack used up, a SIGSEGV handler can run only on an alternate signal
             // stack. Without one the kernel kills the child at once and the terminal stays as it
             // was taken.
             volatile char first = 0;
             overflow_the_stack(&first);
         }},
#if defined(__x86_64__) || defined(__i386__)
        {"integer division by zero", SIGFPE,
         [](CursesDisplay&) {
             // Volatile operands force the division to happen at run time. The case is kept to
             // x86, where it raises SIGFPE; other processors may simply give a result.
             volatile int dividend = 7;
             volatile int zero = 0;
             volatile int quotient = dividend / zero;
             (void)quotient;
         }},
        {"undefined instruction", SIGILL, [](CursesDisplay&) { __builtin_trap(); }},
#endif
    };
    for (const Crash& c : crashes) {
        SCOPED_TRACE(c.name);
        ChildTerminal terminal;
        EXPECT_EXIT(take_over_then(terminal.slave(), c.crash), ::testing::KilledBySignal(c.sig),
                    "");
        terminal.expect_restored();
    }
}

// Exit code 7 proves that the program ran on after the raise. The child restores the display by
// hand because _Exit runs no destructors.
TEST_F(TerminalGuardDeathTest, SignalIgnoredBeforehandStaysIgnored) {
    ChildTerminal terminal;
    const auto ignored_hang_up = [](CursesDisplay& display) {
        raise(SIGHUP);
        display.restore();
        std::_Exit(7);
    };
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            take_over_then(terminal.slave(), ignored_hang_up);
        },
        ::testing::ExitedWithCode(7), "");
    terminal.expect_restored();
}

// In a child: whether sig has the disposition wanted.
bool disposition_is(int sig, void (*wanted)(int)) {
    // A null new action makes sigaction only report the current one.
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    // The handler field counts only when SA_SIGINFO is off; with it on, the other handler field is
    // in use and may share the same storage.
    return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == wanted;
}

// SIGPIPE starts out ignored while the other two start at their defaults, so a removal that merely
// reset every signal to its default would fail.
TEST_F(TerminalGuardDeathTest, RemovingTheGuardPutsBackWhatWasThere) {
    ChildTerminal terminal;
    const auto install_and_remove = [](CursesDisplay& display) {
        // Without this check a guard that had installed nothing would pass, since the old
        // dispositions would be there anyway.
        const bool guarded = !disposition_is(SIGUSR1, SIG_DFL);
        remove_terminal_restore();
        display.restore();
        const bool back = disposition_is(SIGUSR1, SIG_DFL) && disposition_is(SIGSEGV, SIG_DFL) &&
                          disposition_is(SIGPIPE, SIG_IGN);
        // The result travels as the exit code, because the check runs in the child and the parent
        // sees only how that ended.
        std::_Exit(guarded && back ? 0 : 1);
    };
    EXPECT_EXIT(
        {
            signal(SIGUSR1, SIG_DFL);
            signal(SIGSEGV, SIG_DFL);
            signal(SIGPIPE, SIG_IGN);
            take_over_then(terminal.slave(), install_and_remove);
        },
        ::testing::ExitedWithCode(0), "");
    terminal.expect_restored();
}

}  // namespace
}  // namespace vk::test
