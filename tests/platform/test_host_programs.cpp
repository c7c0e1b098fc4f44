#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/headless.h"
#include "platform/host/curses_display.h"
#include "platform/host/host_programs.h"
#include "support/child_process.h"
#include "support/pty_terminal.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

void make_program(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    ::chmod(p.c_str(), 0755);
}

TEST(HostPrograms, PathSearchTakesAbsoluteFoldersAndRunnableFilesOnly) {
    TempTree t;
    make_program(t.root() / "bin" / "mark");
    std::ofstream(t.root() / "bin" / "plain") << "not runnable";
    fs::create_directories(t.root() / "bin" / "folder");
    const std::string bin = (t.root() / "bin").string();
    EXPECT_EQ(find_in_folders("/nowhere:" + bin, "mark"), t.root() / "bin" / "mark");
    EXPECT_FALSE(find_in_folders("/nowhere:" + bin, "plain"));
    EXPECT_FALSE(find_in_folders(bin, "folder"));
    EXPECT_FALSE(find_in_folders(bin, "../bin/mark"));
    // A relative or empty folder would let the folder a batch runs in choose the program.
    const fs::path here = fs::current_path();
    fs::current_path(t.root());
    EXPECT_FALSE(find_in_folders("bin::.", "mark"));
    fs::current_path(here);
}

TEST(HostPrograms, RunsInTheFolderWithTheArgumentsAndGivesTheTerminalBack) {
    TempTree t;
    fs::create_directories(t.root() / "work");
    TextScreen screen;
    NullDisplay display;
    HostProgramStarter starter(display, screen);
    const auto touch = find_in_folders("/usr/bin:/bin", "touch");
    ASSERT_TRUE(touch);
    const LaunchResult r =
        starter.run({*touch, {"made; rm -rf x", "$(two)"}, t.root() / "work", {}});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_TRUE(fs::exists(t.root() / "work" / "made; rm -rf x"));
    EXPECT_TRUE(fs::exists(t.root() / "work" / "$(two)"));
    EXPECT_EQ(display.presents, 1);  // taken back at once

    const auto no_file = starter.run({t.root() / "missing", {}, t.root(), {}});
    EXPECT_FALSE(no_file.started);
    EXPECT_EQ(no_file.error, ENOENT);

    const auto fails = find_in_folders("/usr/bin:/bin", "false");
    ASSERT_TRUE(fails);
    const LaunchResult f = starter.run({*fails, {}, t.root(), {}});
    EXPECT_TRUE(f.started);
    EXPECT_EQ(f.exit_status, 1);
}

TEST(HostPrograms, TheProgramGetsTheTerminalInItsNormalStateAndItIsTakenBackAfter) {
    TempTree t;
    PtyTerminal pty(25, 80);
    CursesDisplay display(pty.out(), pty.in(), "xterm");
    TextScreen screen;
    display.present(screen);
    HostProgramStarter starter(display, screen);
    const std::string tty = "/dev/fd/" + std::to_string(pty.slave_fd());
    // The program looks at the terminal's modes, then leaves it raw and silent.
    const std::string script = "stty -a <" + tty + " >seen; stty raw -echo <" + tty;
    const LaunchResult r = starter.run({"/bin/sh", {"-c", script}, t.root(), {}});
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exit_status, 0);
    const std::string seen = slurp(t.root() / "seen");
    EXPECT_NE(seen.find(" icanon"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("-icanon"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("-echo "), std::string::npos) << seen;

    termios modes{};
    ASSERT_EQ(tcgetattr(pty.slave_fd(), &modes), 0);
    EXPECT_EQ(modes.c_lflag & ICANON, 0u);  // the PC's keyboard again: raw

    display.restore();
    ASSERT_EQ(tcgetattr(pty.slave_fd(), &modes), 0);
    EXPECT_NE(modes.c_lflag & ICANON, 0u);  // as the host had it, whatever the program did
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
}

// The hexadecimal signal set of one line ("SigIgn:", "SigBlk:") of /proc/PID/status.
std::uint64_t signal_set(const std::string& status, const std::string& label) {
    std::istringstream in(status);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(label, 0) == 0) return std::stoull(line.substr(label.size()), nullptr, 16);
    }
    ADD_FAILURE() << "no " << label << " in " << status;
    return ~std::uint64_t{0};
}

std::uint64_t bit(int sig) {
    return std::uint64_t{1} << (sig - 1);
}

extern "C" void note_signal(int) {}

// The menu runs with signals ignored, caught and blocked for its own reasons (a file size
// limit is a write error, the terminal is put back on the way out); a batch's program
// starts as the host's shell would start it, every signal at its default and none blocked.
TEST(HostPrograms, AProgramStartsWithEverySignalAtItsDefaultAndNoneBlocked) {
    TempTree t;
    const fs::path seen = t.root() / "status";
    const int status = wait_status_of_child([&] {
        for (const int sig : {SIGXFSZ, SIGPIPE, SIGHUP, SIGTTOU, SIGRTMIN + 3}) {
            ::signal(sig, SIG_IGN);
        }
        for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGUSR1}) ::signal(sig, note_signal);
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int sig : {SIGTERM, SIGUSR2, SIGCHLD, SIGALRM}) sigaddset(&blocked, sig);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);

        const int out = ::open(seen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int terminal = ::open("/dev/null", O_WRONLY);
        if (out < 0 || terminal < 0 || ::dup2(out, STDOUT_FILENO) < 0) return 2;
        TextScreen screen;
        NullDisplay display;
        HostProgramStarter starter(display, screen, terminal);
        const LaunchResult r =
            starter.run_from_batch({"/bin/cat", {"/proc/self/status"}, t.root(), {}});
        return r.started && r.exit_status == 0 ? 0 : 3;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
    const std::string text = slurp(seen);
    EXPECT_EQ(signal_set(text, "SigIgn:"), 0u) << text;
    EXPECT_EQ(signal_set(text, "SigBlk:"), 0u) << text;
}

// Started by a host that ignores the keyboard's signals (nohup, a shell's background job),
// the menu passes that on: the program is as much out of the keyboard's reach as the menu.
TEST(HostPrograms, KeyboardSignalsIgnoredWhenTheMenuStartedStayIgnoredForTheProgram) {
    TempTree t;
    const fs::path seen = t.root() / "status";
    const int status = wait_status_of_child([&] {
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGQUIT, SIG_IGN);
        ::signal(SIGXFSZ, SIG_IGN);
        const int out = ::open(seen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) return 2;
        TextScreen screen;
        NullDisplay display;
        HostProgramStarter starter(display, screen);
        const LaunchResult r = starter.run({"/bin/cat", {"/proc/self/status"}, t.root(), {}});
        return r.started && r.exit_status == 0 ? 0 : 3;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
    const std::string text = slurp(seen);
    EXPECT_EQ(signal_set(text, "SigIgn:"), bit(SIGINT) | bit(SIGQUIT)) << text;
}

}  // namespace
}  // namespace vk::test
