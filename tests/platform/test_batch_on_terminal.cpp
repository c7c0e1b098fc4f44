#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/command_interpreter.h"
#include "platform/headless.h"
#include "platform/host/curses_display.h"
#include "platform/host/host_programs.h"
#include "support/pty_terminal.h"
#include "support/virtual_terminal.h"

namespace vk::test {
namespace {

// xterm's sequences for entering and leaving the alternate screen (smcup and rmcup).
constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// A host program of one shell command whose output goes to the terminal's side of the pty.
void write_program(const std::filesystem::path& program, std::string_view command, int tty_fd) {
    std::ofstream(program) << "#!/bin/sh\n" << command << " >/dev/fd/" << tty_fd << "\n";
    ::chmod(program.c_str(), 0755);
}

// A machine whose host programs run on a pseudo-terminal, drawn by the real display.
class BatchOnTerminal : public ::testing::Test {
  protected:
    HeadlessMachine hm;
    PtyTerminal pty{25, 80};
    CursesDisplay display{pty.out(), pty.in(), "xterm"};
    HostProgramStarter starter{display, hm.screen, pty.slave_fd()};
    Machine m{hm.screen,  display, hm.keys,           hm.clock, hm.speaker,
              hm.printer, hm.disk, hm.machine().bios, starter};
};

// A batch's host program writes on the host's screen; the batch's own lines around it
// follow on the same screen until the batch ends, and only then is the DOS screen drawn
// again.
TEST_F(BatchOnTerminal, AProgramsOutputStaysInSightUntilTheBatchEnds) {
    write_program(hm.vant_dir() / "SHOUT.COM", "echo from-the-program", pty.slave_fd());
    std::ofstream(hm.vant_dir() / "T.BAT", std::ios::binary)
        << "@ECHO OFF\r\nECHO before\r\nSHOUT\r\nNOSUCHPROGRAM\r\nECHO bell\x07\r\nPAUSE\r\n"
           "ECHO after\r\n";

    display.present(hm.screen);
    pty.take();
    std::string at_pause;
    termios modes_at_pause{};
    hm.keys
        .then([&] {
            at_pause = pty.take();
            ASSERT_EQ(tcgetattr(pty.slave_fd(), &modes_at_pause), 0);
        })
        .type(" ");
    DosShellState dos = DosShellState::from_disk(hm.disk);
    EXPECT_EQ(run_batch(m, dos, "T.BAT"), BatchEnd::kFinished);
    const std::string at_end = pty.take();

    // The host's screen, cleared, shows the batch's lines so far, the program's output
    // and what followed it, in order.
    const std::size_t left = at_pause.find(kLeaveAlternateScreen);
    const std::size_t before = at_pause.find("before", left);
    const std::size_t output = at_pause.find("from-the-program");
    const std::size_t bad = at_pause.find(kBadCommand);
    const std::size_t bell = at_pause.find("bell\u2022");
    const std::size_t prompt = at_pause.find(kStrikeAKey);
    ASSERT_NE(left, std::string::npos) << at_pause;
    EXPECT_LT(left, before) << at_pause;
    EXPECT_LT(before, output) << at_pause;
    EXPECT_LT(output, bad) << at_pause;
    EXPECT_LT(bad, bell) << at_pause;
    EXPECT_LT(bell, prompt) << at_pause;
    ASSERT_NE(prompt, std::string::npos) << at_pause;
    EXPECT_EQ(at_pause.find(kEnterAlternateScreen, output), std::string::npos)
        << "the DOS screen was drawn over the program's output";
    EXPECT_EQ(at_pause.find('\x07', output), std::string::npos)
        << "a control byte of the batch reached the terminal";
    // PAUSE's key is read as the PC's keyboard reads it: raw, not echoed.
    EXPECT_EQ(modes_at_pause.c_lflag & (ICANON | ECHO), 0u);

    // The rest of the batch follows; the end of the batch takes the terminal back.
    const std::size_t after = at_end.find("after");
    ASSERT_NE(after, std::string::npos) << at_end;
    EXPECT_NE(at_end.find(kEnterAlternateScreen, after), std::string::npos) << at_end;
    EXPECT_FALSE(starter.handed_over());
    // The DOS screen holds the same text, as a headless console shows it.
    const std::string rows = hm.screen.row_text(1) + hm.screen.row_text(2);
    EXPECT_NE(rows.find("before"), std::string::npos) << rows;
}

bool shows(const VirtualTerminal& term, std::string_view text) {
    for (int r = 0; r < term.rows(); ++r) {
        if (term.row_text(r).find(text) != std::string::npos) return true;
    }
    return false;
}

// A program that ends in the middle of a device control string would leave the terminal
// reading everything after it as part of the string: the batch's own lines and, when the
// batch ends, the DOS screen are seen all the same.
TEST_F(BatchOnTerminal, AStringAProgramLeftOpenSwallowsNeitherTheBatchsLinesNorTheScreen) {
    write_program(hm.vant_dir() / "SIXEL.COM", "printf '\\033Pq#0;2;0;0;0'", pty.slave_fd());
    std::ofstream(hm.vant_dir() / "T.BAT", std::ios::binary)
        << "@ECHO OFF\r\nSIXEL\r\nECHO after-the-program\r\nPAUSE\r\nCLS\r\nECHO "
           "on-the-dos-screen\r\n";

    VirtualTerminal term(25, 80);
    display.present(hm.screen);
    bool seen_at_pause = false;
    hm.keys
        .then([&] {
            term.feed(pty.take());
            seen_at_pause = shows(term, "after-the-program");
        })
        .type(" ");
    DosShellState dos = DosShellState::from_disk(hm.disk);
    EXPECT_EQ(run_batch(m, dos, "T.BAT"), BatchEnd::kFinished);
    EXPECT_TRUE(seen_at_pause) << "the batch's line after the program was not seen";
    display.present(hm.screen);
    term.feed(pty.take());
    EXPECT_TRUE(shows(term, "on-the-dos-screen")) << "the DOS screen was not seen";
    EXPECT_TRUE(term.alternate_screen());
}

}  // namespace
}  // namespace vk::test
