#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos_error.h"
#include "platform/host/host_machine.h"
#include "support/child_process.h"
#include "support/pty_terminal.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

// In a child of the test: a machine on a pseudo terminal of its own, with drive C in
// drive_root, writes a file larger than the host lets a process write. Exits 0 when the
// write failed as a full disk.
void write_past_the_file_size_limit(const std::string& drive_root) {
    signal(SIGXFSZ, SIG_DFL);  // as a shell starts a program
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::_Exit(10);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0 || dup2(slave, 0) < 0 || dup2(slave, 1) < 0) std::_Exit(11);
    setenv("TERM", "xterm-256color", 1);
    setenv("VANTORIK_DRIVE_C", drive_root.c_str(), 1);
    setenv("VANTORIK_SOUND", "off", 1);
    setenv("VANTORIK_PRINTER", (drive_root + "/LPT1.TXT").c_str(), 1);
    unsetenv("VANTORIK_CLOCK");

    int status = 12;
    {
        HostMachine host;
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            host.machine().disk.rewrite_file("C:\\BIG.DAT", std::string(8192, 'x'));
            status = 13;  // written whole: the limit did not hold
        } catch (const DosError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = e.code() == DosErrorCode::kDiskFull ? 0 : 14;
        }
        host.restore_terminal();
    }
    std::_Exit(status);
}

TEST(HostMachineDeathTest, WritePastTheFileSizeLimitIsADiskFullError) {
    TempTree tree;
    EXPECT_EXIT(write_past_the_file_size_limit(tree.root().string()), ::testing::ExitedWithCode(0),
                "Disk full");
    EXPECT_FALSE(std::filesystem::exists(tree.root() / "BIG.DAT"))
        << "a file that did not fit was left behind";
}

// In a child: a machine on a pseudo terminal of its own, started in the locale that the
// settings name. Exits 0 when it started (and 1 when it did not) with the terminal
// untouched: no byte sent, the modes as they were; 9 when the terminal was touched. The
// refusal's text goes to standard error.
int start_in_locale(const std::string& drive_root,
                    const std::vector<std::pair<const char*, const char*>>& settings) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 10;
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0 || dup2(slave, 0) < 0 || dup2(slave, 1) < 0) return 11;
    termios before{};
    tcgetattr(slave, &before);
    setenv("TERM", "xterm-256color", 1);
    setenv("VANTORIK_DRIVE_C", drive_root.c_str(), 1);
    setenv("VANTORIK_SOUND", "off", 1);
    setenv("VANTORIK_PRINTER", (drive_root + "/LPT1.TXT").c_str(), 1);
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
    for (const auto& [name, value] : settings) setenv(name, value, 1);
    int status = 0;
    try {
        HostMachine host;
        host.restore_terminal();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    termios after{};
    tcgetattr(slave, &after);
    pollfd p{master, POLLIN, 0};
    const bool sent = ::poll(&p, 1, 100) > 0;
    const bool modes_kept = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag;
    return sent || !modes_kept ? 9 : status;
}

TEST(HostMachineDeathTest, OnlyAUtf8LocaleStartsTheMachine) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> settings;
        int exit_code;
        const char* text;  // on standard error
    } cases[] = {
        {"LC_ALL=C",
         {{"LC_ALL", "C"}},
         1,
         "the locale \"C\" \\(character set ANSI_X3.4-1968\\) is not UTF-8"},
        {"LC_ALL=POSIX over a UTF-8 LANG",
         {{"LANG", "C.UTF-8"}, {"LC_ALL", "POSIX"}},
         1,
         "the locale \"POSIX\""},
        {"no locale set at all", {}, 1, "the locale \"C\""},
        {"a locale the host lacks",
         {{"LANG", "xx_YY.ISO-8859-1"}},
         1,
         "the locale \"xx_YY.ISO-8859-1\" is not installed on this host"},
        {"LC_CTYPE=C.UTF-8", {{"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}}, 0, ""},
        {"LC_ALL=C.UTF-8", {{"LC_ALL", "C.UTF-8"}}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        const std::string root = tree.root().string();
        EXPECT_EXIT(std::_Exit(start_in_locale(root, c.settings)),
                    ::testing::ExitedWithCode(c.exit_code), c.text);
    }
}

// In a child: a program on an 80 x 24 terminal that grows when asked hands over to the
// next one, which gives the terminal back at the end at the size it had at first.
int grow_hand_over_and_give_back(const std::string& drive_root) {
    PtyTerminal pty(24, 80);
    // The terminal's last descriptors go before it does, so that it sees its end.
    struct OnTheTerminal {
        ~OnTheTerminal() {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
        }
    } on_the_terminal;
    if (dup2(pty.slave_fd(), 0) < 0 || dup2(pty.slave_fd(), 1) < 0) return 10;
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("VANTORIK_DRIVE_C", drive_root.c_str(), 1);
    setenv("VANTORIK_SOUND", "off", 1);
    setenv("VANTORIK_PRINTER", (drive_root + "/LPT1.TXT").c_str(), 1);
    constexpr const char* kVariable = "VANTORIK_TERMINAL_SIZE_BEFORE";
    unsetenv(kVariable);
    {
        HostMachine first;
        std::thread terminal([&pty] {
            ::usleep(60 * 1000);
            pty.resize(25, 80);  // as a terminal that takes the request does
        });
        first.machine().display.present(first.machine().screen);
        terminal.join();
        if (pty.take().find("\x1b[8;25;80t") == std::string::npos) return 2;
        first.hand_over_terminal();
        const char* handed = std::getenv(kVariable);
        if (handed == nullptr || std::string(handed) != "24x80") return 3;
        if (pty.take().find("\x1b[8;") != std::string::npos) return 4;  // kept grown
    }
    HostMachine next;
    if (std::getenv(kVariable) != nullptr) return 5;  // no host program inherits it
    next.machine().display.present(next.machine().screen);
    if (pty.take().find("\x1b[8;") != std::string::npos) return 6;  // no need to ask
    next.restore_terminal();
    if (pty.take().find("\x1b[8;24;80t") == std::string::npos) return 7;
    return 0;
}

TEST(HostMachine, AGrownTerminalGoesBackToItsSizeAfterTheLastProgram) {
    TempTree tree;
    const std::string root = tree.root().string();
    const int status = wait_status_of_child([&root] { return grow_hand_over_and_give_back(root); });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
}

}  // namespace
}  // namespace vk::test
