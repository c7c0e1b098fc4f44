#include <gtest/gtest.h>
#include <termios.h>

#include "platform/host/curses_display.h"
#include "support/pty_terminal.h"

namespace vk::test {
namespace {

// xterm's sequence for leaving the alternate screen, part of its rmcup.
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

TEST(TerminalHandOver, AnotherProgramOfTheShellGetsTheTerminalWithoutTheHostScreen) {
    PtyTerminal pty(25, 80);
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave_fd(), &before), 0);
    {
        CursesDisplay display(pty.out(), pty.in(), "xterm");
        TextScreen screen;
        display.present(screen);
        pty.take();
        display.hand_over();
        const std::string sent = pty.take();
        EXPECT_EQ(sent.find(kLeaveAlternateScreen), std::string::npos)
            << "the host's screen showed between two programs";
        termios now{};
        ASSERT_EQ(tcgetattr(pty.slave_fd(), &now), 0);
        EXPECT_EQ(now.c_lflag, before.c_lflag);  // cooked and echoing, as the host had it
        display.restore();                       // nothing more once handed over
    }
    EXPECT_EQ(pty.take().find(kLeaveAlternateScreen), std::string::npos);

    // A program that leaves for the host gives back the host's screen.
    CursesDisplay display(pty.out(), pty.in(), "xterm");
    TextScreen screen;
    display.present(screen);
    pty.take();
    display.restore();
    EXPECT_NE(pty.take().find(kLeaveAlternateScreen), std::string::npos);
    EXPECT_NE(display.reset_sequence().find(kLeaveAlternateScreen), std::string::npos);
}

TEST(TerminalHandOver, TakenBackFromAHostProgramWithoutTheModesItLeftOn) {
    PtyTerminal pty(25, 80);
    CursesDisplay display(pty.out(), pty.in(), "xterm");
    TextScreen screen;
    display.present(screen);
    display.restore();  // a host program runs; say it switched mouse reports on
    pty.take();
    display.present(screen);
    const std::string sent = pty.take();
    for (std::string_view off :
         {"\x1b[?1000l", "\x1b[?1002l", "\x1b[?1003l", "\x1b[?1006l", "\x1b[?2004l", "\x1b[?7h"}) {
        EXPECT_NE(sent.find(off), std::string::npos) << "not sent: " << off.substr(1);
    }

    // Later screens send them no more.
    screen.put(1, 1, 'A', 7);
    display.present(screen);
    EXPECT_EQ(pty.take().find("\x1b[?1000l"), std::string::npos);
}

}  // namespace
}  // namespace vk::test
