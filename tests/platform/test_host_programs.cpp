#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "platform/headless.h"
#include "platform/host/curses_display.h"
#include "platform/host/host_programs.h"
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

}  // namespace
}  // namespace vk::test
