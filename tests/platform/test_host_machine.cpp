#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos_error.h"
#include "platform/host/host_machine.h"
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

}  // namespace
}  // namespace vk::test
