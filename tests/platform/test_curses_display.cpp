/*
 * Drives the curses display on a pseudo-terminal and feeds the bytes it sends to a terminal
 * emulator, whose cells, cursor and modes are then compared with the TextScreen that was drawn.
 * The Rig ties the three together: a display call writes to the pty, and flush moves the bytes
 * into the emulator, so the emulator lags behind until it is flushed. Besides the picture, the
 * tests check how few bytes and size queries a change costs, which terminals are refused, and what
 * state the terminal is in when it is given back, handed over or taken again.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/host/curses_display.h"
#include "support/pty_terminal.h"
#include "support/virtual_terminal.h"

namespace vk::test {
namespace {

// ANSI colour numbers of the PC colours black, blue, green, cyan, red, magenta, brown and
// white (light grey).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A display on a pseudo terminal of the given size, with an emulator following its output.
struct Rig {
    Rig(int rows, int cols, const char* term = "xterm-256color")
        : pty(rows, cols), display(pty.out(), pty.in(), term), screen(rows, cols) {}

    // Draws the screen and brings the emulator up to date. The bytes are returned as well, for
    // tests that count or search them.
    std::string present(const TextScreen& s) {
        display.present(s);
        return flush();
    }
    // Needed after each display call other than Rig::present, such as restore or bell, before the
    // emulator is looked at.
    std::string flush() {
        std::string bytes = pty.take();
        screen.feed(bytes);
        return bytes;
    }
    // The emulator must learn the new size together with the pty; otherwise it would wrap and
    // place text by the old one.
    void resize(int rows, int cols) {
        pty.resize(rows, cols);
        screen.resize(rows, cols);
    }

    // The order matters: the display is built on the pty's streams, so the pty is made first and,
    // as members are destroyed in reverse, outlives the display.
    PtyTerminal pty;
    CursesDisplay display;
    VirtualTerminal screen;
};

// How the terminal should show a cell, and whether it does.
void expect_shows(const VirtualTerminal& term, const TextScreen& model, bool sixteen_colours) {
    // Stops after five wrong cells, since one slip in the drawing can spoil all 2000 of them.
    int failures = 0;
    for (int r = 0; r < kScreenRows && failures < 5; ++r) {
        for (int c = 0; c < kScreenCols && failures < 5; ++c) {
            // The model counts rows and columns from 1, the emulator from 0.
            const Cell cell = model.cell(r + 1, c + 1);
            const TermCell& shown = term.at(r, c);
            const int fg = attr_fg(cell.attr);
            const bool bright = (fg & 8) != 0;
            // PC colour 12, bright red, has 4 in its low three bits, which is ANSI colour 1. With
            // sixteen colours it becomes 1 + 8 = 9; with eight it stays 1 and the cell must be
            // bold instead.
            const int want_fg = kAnsiOfPc[fg & 7] + (bright && sixteen_colours ? 8 : 0);
            const int want_bg = kAnsiOfPc[attr_bg(cell.attr)];
            const char32_t glyph = cp437_to_unicode(cell.ch);
            // A blank shows only its background, however the terminal got it there.
            const bool blank = glyph == U' ';
            const bool ok =
                shown.ch == glyph && shown.bg == want_bg && !shown.reverse &&
                (blank || (shown.fg == want_fg && shown.bold == (bright && !sixteen_colours) &&
                           shown.blink == attr_blink(cell.attr)));
            if (!ok) {
                ++failures;
                ADD_FAILURE() << "row " << r + 1 << " column " << c + 1 << ": byte " << int{cell.ch}
                              << " attr " << int{cell.attr} << " shown as U+" << std::hex
                              << static_cast<std::uint32_t>(shown.ch) << std::dec << " fg "
                              << shown.fg << " bg " << shown.bg << " bold " << shown.bold
                              << " blink " << shown.blink << "; wanted fg " << want_fg << " bg "
                              << want_bg;
            }
        }
    }
}

// Sequences the emulator did not recognise may leave the cells looking right, so they are reported
// separately.
void expect_understood(const VirtualTerminal& term) {
    for (const std::string& what : term.unknown()) ADD_FAILURE() << "not understood: " << what;
}

// A screen using every character and every attribute.
TextScreen busy_screen(std::uint32_t seed) {
    TextScreen s;
    std::uint32_t x = seed;
    for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenCols; ++c) {
            // A linear congruential generator that wraps at 32 bits, so a seed gives the same
            // screen on each run. The character comes from the top byte and the attribute from
            // bits 8 to 15 of the same number.
            x = x * 1664525u + 1013904223u;
            s.put(r, c, static_cast<std::uint8_t>(x >> 24), static_cast<std::uint8_t>(x >> 8));
        }
    }
    return s;
}

// All wanted numbers must stand in one sequence; finding them spread over several does not count.
bool saw_sgr_with(const VirtualTerminal& term, std::vector<int> wanted) {
    for (const auto& params : term.sgr_seen()) {
        bool all = true;
        for (const int w : wanted) {
            all = all && std::find(params.begin(), params.end(), w) != params.end();
        }
        if (all) return true;
    }
    return false;
}

TEST(CursesDisplay, FirstPaintShowsEveryGlyphAndColour) {
    Rig rig(25, 80);
    const TextScreen s = busy_screen(1);
    rig.present(s);
    expect_understood(rig.screen);
    EXPECT_TRUE(rig.screen.alternate_screen());
    expect_shows(rig.screen, s, true);
}

TEST(CursesDisplay, EightColourTerminalShowsBrightAsBold) {
    // This terminal type has eight colours, so expect_shows is told to look for bold where the
    // brighter colour numbers would be.
    Rig rig(25, 80, "xterm");
    const TextScreen s = busy_screen(2);
    rig.present(s);
    expect_understood(rig.screen);
    expect_shows(rig.screen, s, false);
}

TEST(CursesDisplay, LinuxConsoleHasPairsForEveryColourCombination) {
    // Eight colours and 64 pairs: every foreground on every background must still fit.
    Rig rig(25, 80, "linux");
    TextScreen s;
    // Sixteen foregrounds on eight backgrounds make 128 looks. Bright ones differ from the others
    // by bold alone, so 8 * 8 = 64 colour pairs are enough.
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg)
            s.put(fg + 1, bg + 1, static_cast<std::uint8_t>('A' + fg), make_attr(fg, bg));
    }
    rig.present(s);
    expect_understood(rig.screen);
    expect_shows(rig.screen, s, false);
}

TEST(CursesDisplay, UnknownTerminalTypeIsAnError) {
    PtyTerminal pty(25, 80);
    EXPECT_THROW(CursesDisplay(pty.out(), pty.in(), "no-such-terminal-type"), std::runtime_error);
}

// The refusal's text, or "" when the display was made.
std::string refusal(std::FILE* out, std::FILE* in, const char* term) {
    // A display that is accepted is destroyed again at once. Exceptions other than runtime_error
    // are not caught and fail the test that called this.
    try {
        CursesDisplay display(out, in, term);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Refused before anything reached the terminal: no byte sent, the modes as they were.
void expect_untouched(PtyTerminal& pty, const termios& before) {
    // The pty is drained first, so a single byte sent before the refusal is enough to fail. The
    // three flag words would show a switch to raw mode that was not undone.
    EXPECT_EQ(pty.take(), "") << "bytes reached a terminal that was refused";
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave_fd(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(CursesDisplay, TerminalThatCannotPlaceTheCursorIsRefused) {
    PtyTerminal pty(25, 80);
    termios before{};
    // The modes are read before the display is tried, as it is their later state that is compared.
    ASSERT_EQ(tcgetattr(pty.slave_fd(), &before), 0);
    EXPECT_EQ(refusal(pty.out(), pty.in(), "dumb"),
              "cannot use the terminal \"dumb\": it cannot move the cursor");
    expect_untouched(pty, before);
}

TEST(CursesDisplay, KeyboardThatIsNotATerminalIsRefused) {
    PtyTerminal pty(25, 80);
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave_fd(), &before), 0);
    int fds[2];
    // The read end of a pipe is a valid stream but not a terminal.
    ASSERT_EQ(pipe(fds), 0);
    std::FILE* piped = fdopen(fds[0], "r");
    EXPECT_EQ(refusal(pty.out(), piped, "xterm-256color"), "the keyboard input is not a terminal");
    // fclose closes fds[0] along with the stream, so only the write end is left to close by hand.
    std::fclose(piped);
    close(fds[1]);
    expect_untouched(pty, before);
}

TEST(CursesDisplay, ScreenThatIsNotATerminalIsRefused) {
    PtyTerminal pty(25, 80);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(refusal(file, pty.in(), "xterm-256color"), "the screen output is not a terminal");
    // Anything still buffered is written out first; a position of 0 then means that the file got
    // nothing.
    std::fflush(file);
    EXPECT_EQ(std::ftell(file), 0) << "the file received the screen";
    std::fclose(file);
}

TEST(CursesDisplay, LaterChangesKeepTheTerminalInStep) {
    Rig rig(25, 80);
    TextScreen s = busy_screen(3);
    rig.present(s);
    std::uint32_t x = 99;
    // Each step changes a short run of cells at a pseudo-random place. The emulator is never
    // reset, so an update that leaves one cell stale is caught in that step or a later one.
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        x = x * 1664525u + 1013904223u;
        const int row = static_cast<int>(x % 25) + 1;
        const int col = static_cast<int>((x >> 8) % 80) + 1;
        const int len = static_cast<int>((x >> 16) % 30) + 1;
        // A run of up to 30 cells may start in column 80, so put is also called with columns
        // beyond the right edge, up to 109.
        for (int c = col; c < col + len; ++c) {
            x = x * 1664525u + 1013904223u;
            s.put(row, c, static_cast<std::uint8_t>(x >> 24), static_cast<std::uint8_t>(x >> 8));
        }
        // Steps 9, 19, 29 and 39 replace the whole screen with bright white on blue, so that large
        // updates are mixed with the small ones.
        if (step % 10 == 9) s.clear(make_attr(15, 1));
        s.set_cursor(row, col);
        rig.present(s);
        expect_shows(rig.screen, s, true);
        EXPECT_EQ(rig.screen.cursor_row(), row - 1);
        EXPECT_EQ(rig.screen.cursor_col(), col - 1);
    }
    expect_understood(rig.screen);
}

TEST(CursesDisplay, OneCellChangeSendsFarFewerBytesThanTheFirstPaint) {
    Rig rig(25, 80);
    TextScreen s = busy_screen(4);
    const std::size_t first = rig.present(s).size();
    s.put(12, 40, 'Q', make_attr(14, 4));
    const std::size_t change = rig.present(s).size();
    // 2000 cells at more than four bytes each: with a character and an attribute that keep
    // changing, the first paint has to send colours along with the glyphs.
    EXPECT_GT(first, 8000u);
    // A cursor address, a colour, the character, the cursor home and a colour reset.
    EXPECT_LT(change, 64u);
    EXPECT_LT(change * 100, first);
    expect_shows(rig.screen, s, true);
}

TEST(CursesDisplay, UnchangedScreenSendsNoCells) {
    Rig rig(25, 80);
    const TextScreen s = busy_screen(5);
    rig.present(s);
    // The second call gets the same screen, so the display must compare it with what it drew
    // before and find nothing to send but, at most, the cursor.
    const std::string again = rig.present(s);
    EXPECT_LT(again.size(), 12u) << "at most a cursor movement";
}

TEST(CursesDisplay, ControlBytesInCellsReachTheTerminalAsGlyphs) {
    Rig rig(25, 80);
    TextScreen s;
    // Byte b goes to column b + 1, so bytes 0 to 31 fill columns 1 to 32, and 7Fh follows in
    // column 33.
    for (int b = 0; b < 32; ++b) s.put(3, b + 1, static_cast<std::uint8_t>(b), 0x07);
    s.put(3, 33, 0x7F, 0x07);
    s.put(4, 1, 0x1B, 0x1E);  // ESC, then characters a sequence would swallow
    s.put(4, 2, '[', 0x1E);
    s.put(4, 3, '2', 0x1E);
    s.put(4, 4, 'J', 0x1E);
    // A BEL in the last column of a row, bright white on red.
    s.put(5, 80, 0x07, 0x4F);
    const std::string bytes = rig.present(s);
    // The raw bytes are searched as well as the emulator's bell count, since a BEL can also end a
    // string and would then not ring.
    EXPECT_EQ(bytes.find('\x07'), std::string::npos) << "a raw BEL reached the terminal";
    EXPECT_EQ(rig.screen.bells(), 0);
    expect_understood(rig.screen);
    expect_shows(rig.screen, s, true);
    const std::string glyphs = cp437_to_utf8(s.text_at(3, 1, 33));
    // The length is that of the UTF-8 text in bytes, not in columns, because most of these glyphs
    // take two or three bytes.
    EXPECT_EQ(rig.screen.row_text(2).substr(0, glyphs.size()), glyphs);
}

TEST(CursesDisplay, BrightAndBlinkAttributesSelectTheirRendition) {
    // The look lists character, foreground, background, bold and blink, in ANSI colour numbers.
    // Bright red on blue is expected as 9 on 4 with SGR 91 where there are sixteen colours, and as
    // bold 1 on 4 where there are eight. Adding 16 to the foreground passed to make_attr asks for
    // blinking.
    struct Case {
        const char* name;
        const char* term;
        std::uint8_t attr;
        std::vector<int> sgr;  // numbers that must appear together in one SGR sequence
        TermCell look;
    } const cases[] = {
        {"bright red on blue, 16 colours", "xterm-256color", make_attr(12, 1), {91}, {U'X', 9, 4}},
        {"light grey on blue", "xterm-256color", make_attr(7, 1), {37}, {U'X', 7, 4}},
        {"brown on cyan", "xterm-256color", make_attr(6, 3), {46}, {U'X', 3, 6}},
        {"yellow on magenta", "xterm-256color", make_attr(14, 5), {93}, {U'X', 11, 5}},
        {"blinking red, 16 colours",
         "xterm-256color",
         make_attr(4 + 16, 0),
         {5},
         {U'X', 1, 0, false, true}},
        {"bright red on blue, 8 colours", "xterm", make_attr(12, 1), {1}, {U'X', 1, 4, true}},
        {"blinking bright white, 8 colours",
         "xterm",
         make_attr(15 + 16, 2),
         {1, 5},
         {U'X', 7, 2, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(25, 80, c.term);
        TextScreen s;
        s.put(1, 1, 'X', c.attr);
        rig.present(s);
        EXPECT_TRUE(saw_sgr_with(rig.screen, c.sgr));
        const TermCell& shown = rig.screen.at(0, 0);
        EXPECT_EQ(static_cast<std::uint32_t>(shown.ch), static_cast<std::uint32_t>(c.look.ch));
        EXPECT_EQ(shown.fg, c.look.fg);
        EXPECT_EQ(shown.bg, c.look.bg);
        EXPECT_EQ(shown.bold, c.look.bold);
        EXPECT_EQ(shown.blink, c.look.blink);
        // The cell beside the X was never written, so its background shows whether the colour
        // leaked out of the first cell.
        EXPECT_EQ(rig.screen.at(0, 1).bg, 0) << "the next cell is white on black again";
    }
}

TEST(CursesDisplay, SmallTerminalShowsANoticeUntilResized) {
    // One row short of the 25 the screen needs, which is enough to bring up the notice.
    Rig rig(24, 80);
    TextScreen s;
    s.put(2, 1, 'H', 0x1F);
    s.put(2, 2, 'I', 0x1F);
    rig.present(s);
    EXPECT_EQ(rig.screen.row_text(0).substr(0, 45), CursesDisplay::kTooSmallNotice);
    EXPECT_EQ(rig.screen.row_text(1).substr(0, 26), "This terminal is 80 x 24. ");
    EXPECT_EQ(rig.screen.row_text(2).substr(0, 38), "Make it larger, or leave with Ctrl+C. ");
    EXPECT_EQ(rig.screen.row_text(3).substr(0, 2), "  ");
    EXPECT_FALSE(rig.screen.cursor_visible());
    EXPECT_TRUE(rig.display.screen_hidden());

    rig.resize(25, 80);
    // A terminal that has grown still shows the old notice, so keys must count as unseen until
    // present has drawn the screen. Shrinking works the other way and hides the screen at once,
    // without waiting for a redraw.
    EXPECT_TRUE(rig.display.screen_hidden()) << "hidden until the screen is drawn again";
    rig.present(s);
    expect_shows(rig.screen, s, true);
    EXPECT_TRUE(rig.screen.cursor_visible());
    EXPECT_FALSE(rig.display.screen_hidden());

    rig.resize(25, 40);
    EXPECT_TRUE(rig.display.screen_hidden()) << "hidden as soon as the terminal is small";
    rig.present(s);
    // The notice is 45 characters long, so at 40 columns its last five wrap to the second row and
    // push the line with the size down to the third.
    EXPECT_EQ(rig.screen.row_text(0), "VANTORIK needs a terminal of at least 80");
    EXPECT_EQ(rig.screen.row_text(1).substr(0, 5), " x 25");
    EXPECT_EQ(rig.screen.row_text(2).substr(0, 25), "This terminal is 40 x 25.");
    EXPECT_EQ(rig.screen.size_requests().size(), 1u) << "asked to grow once, not at every change";

    rig.resize(26, 90);
    rig.present(s);
    expect_shows(rig.screen, s, true);
    expect_understood(rig.screen);
}

TEST(CursesDisplay, ASmallTerminalIsAskedToGrowAndWaitedFor) {
    Rig rig(24, 80);
    const TextScreen s = busy_screen(11);
    // A terminal that does as it is asked, a moment later.
    std::thread terminal([&rig] {
        ::usleep(60 * 1000);
        rig.pty.resize(25, 80);
    });
    // The display is called directly, not through Rig::present, so that the bytes wait in the pty
    // until the emulator has the new size as well. The other thread touches the pty alone, and is
    // joined before the emulator is used.
    rig.display.present(s);
    terminal.join();
    rig.screen.resize(25, 80);
    rig.flush();
    ASSERT_EQ(rig.screen.size_requests().size(), 1u);
    // The pairs are rows, then columns, the order xterm's resize sequence uses: ESC [ 8 ; rows ;
    // columns t.
    EXPECT_EQ(rig.screen.size_requests()[0], std::make_pair(25, 80));
    EXPECT_FALSE(rig.display.screen_hidden()) << "the screen, not the notice";
    expect_shows(rig.screen, s, true);
    EXPECT_NE(rig.display.reset_sequence().find("\x1b[8;24;80t"), std::string::npos)
        << "a signal puts the old size back too";

    // restore asks for 24 rows again because the terminal did grow at the display's request.
    rig.display.restore();
    rig.flush();
    ASSERT_EQ(rig.screen.size_requests().size(), 2u);
    EXPECT_EQ(rig.screen.size_requests()[1], std::make_pair(24, 80)) << "the old size back";
}

TEST(CursesDisplay, AWideTerminalIsAskedForRowsOnly) {
    Rig rig(20, 100);
    rig.present(TextScreen{});
    ASSERT_EQ(rig.screen.size_requests().size(), 1u);
    // Only the missing rows are asked for. The width of 100 is kept, as asking for 80 would make a
    // wide window narrower.
    EXPECT_EQ(rig.screen.size_requests()[0], std::make_pair(25, 100));
    EXPECT_EQ(rig.screen.row_text(1).substr(0, 26), "This terminal is 100 x 20.");
    // This terminal ignored the request and stayed at 20 rows, so restore must not ask for a size
    // a second time.
    rig.display.restore();
    rig.flush();
    EXPECT_EQ(rig.screen.size_requests().size(), 1u) << "never grown, nothing to put back";
}

TEST(CursesDisplay, ALargeEnoughTerminalIsNotAskedToChange) {
    Rig rig(25, 80);
    rig.present(TextScreen{});
    rig.display.restore();
    rig.flush();
    EXPECT_TRUE(rig.screen.size_requests().empty());
}

TEST(CursesDisplay, MetaSendsEscapeWhileTheDisplayHasTheTerminal) {
    Rig rig(25, 80);
    // Private mode 1036 makes xterm send ESC before a key pressed with Meta. The reset sequence
    // has to carry the switch-off itself, since a program ended by a signal may not get to call
    // restore.
    EXPECT_NE(rig.display.reset_sequence().find("\x1b[?1036l"), std::string::npos)
        << "a signal switches it off too";
    rig.present(TextScreen{});
    EXPECT_TRUE(rig.screen.meta_sends_escape());
    rig.display.restore();
    rig.flush();
    EXPECT_FALSE(rig.screen.meta_sends_escape()) << "off when the terminal is given back";
    rig.present(TextScreen{});
    EXPECT_TRUE(rig.screen.meta_sends_escape()) << "on again when it is taken back";
    // hand_over differs from restore here: restore switches the mode off, hand_over leaves it on.
    rig.display.hand_over();
    rig.flush();
    EXPECT_TRUE(rig.screen.meta_sends_escape()) << "kept for the next program of the shell";
    expect_understood(rig.screen);
}

// What a key costs the display: the frame before the wait, the check that the screen is
// seen when the key comes, the frame that shows what the key did.
TEST(CursesDisplay, AKeyCostsNoTerminalSizeQuery) {
    Rig rig(25, 80);
    TextScreen s;
    rig.present(s);
    const std::size_t at_start = rig.display.size_queries();
    EXPECT_EQ(at_start, 1u) << "the size is asked for once when the drawing starts";
    // Each round stands for one key: a present before the wait, the check for a hidden screen, and
    // a present with the changed cell. None of the three may ask the terminal for its size.
    for (int key = 0; key < 20; ++key) {
        rig.display.present(s);
        EXPECT_FALSE(rig.display.screen_hidden());
        s.put(12, 30 + key, static_cast<std::uint8_t>('A' + key), 0x70);
        rig.display.present(s);
    }
    EXPECT_EQ(rig.display.size_queries(), at_start) << "twenty keys asked for the size";
    rig.flush();
    expect_shows(rig.screen, s, true);

    rig.resize(30, 90);
    rig.present(s);
    // Only the first present after the resize asks again; the one after it must rely on the size
    // found then.
    EXPECT_EQ(rig.display.size_queries(), at_start + 1) << "a size change is followed once";
    EXPECT_FALSE(rig.display.screen_hidden());
    rig.present(s);
    EXPECT_EQ(rig.display.size_queries(), at_start + 1);
    expect_shows(rig.screen, s, true);
}

TEST(CursesDisplay, LargerTerminalShowsTheScreenAtTopLeft) {
    Rig rig(30, 100);
    const TextScreen s = busy_screen(6);
    rig.present(s);
    expect_shows(rig.screen, s, true);
    for (int r = 0; r < 30; ++r) {
        // Beside the screen the check starts at column 80, and below its 25 rows at column 0, so
        // all cells outside the DOS screen are covered.
        for (int c = (r < 25 ? 80 : 0); c < 100; ++c) {
            ASSERT_EQ(rig.screen.at(r, c).ch, U' ') << "row " << r << " column " << c;
        }
    }
}

TEST(CursesDisplay, CursorFollowsTheScreen) {
    Rig rig(25, 80);
    TextScreen s;
    s.set_cursor(7, 12);
    rig.present(s);
    EXPECT_TRUE(rig.screen.cursor_visible());
    EXPECT_EQ(rig.screen.cursor_row(), 6);
    EXPECT_EQ(rig.screen.cursor_col(), 11);
    s.show_cursor(false);
    rig.present(s);
    EXPECT_FALSE(rig.screen.cursor_visible());
    s.show_cursor(true);
    // The bottom right corner, where a terminal may hold back its wrap: the cursor must still
    // stand on row 24 and column 79, counted from 0.
    s.set_cursor(25, 80);
    rig.present(s);
    EXPECT_TRUE(rig.screen.cursor_visible());
    EXPECT_EQ(rig.screen.cursor_row(), 24);
    EXPECT_EQ(rig.screen.cursor_col(), 79);
}

TEST(CursesDisplay, AHiddenCursorIsShownAgainWhenTheTerminalIsGivenBack) {
    Rig rig(25, 80);
    TextScreen s;
    s.show_cursor(false);
    rig.present(s);
    ASSERT_FALSE(rig.screen.cursor_visible());
    // The curses library is not asked to show the cursor by any later frame, so restore has to do
    // it.
    rig.display.restore();
    rig.flush();
    EXPECT_TRUE(rig.screen.cursor_visible());
}

// A letter typed where the cursor stays (the last place of a form field) costs the
// letter and one step back, in the colours already set.
TEST(CursesDisplay, ALetterTypedInPlaceSendsTheLetterAndAStepBack) {
    Rig rig(25, 80);
    TextScreen s;
    s.set_cursor(21, 59);
    // The first frame puts the cursor on the field and sets the colours, so that only the change
    // itself is left for the next one.
    rig.present(s);
    s.put(21, 59, 'A', 0x07);
    // Writing the A moves the terminal's cursor one column to the right, and the backspace returns
    // it to the field.
    EXPECT_EQ(rig.present(s), "A\b");
    s.put(21, 59, 'B', 0x07);
    EXPECT_EQ(rig.present(s), "B\b");
    EXPECT_EQ(rig.screen.at(20, 58).ch, U'B');
    EXPECT_EQ(rig.screen.cursor_col(), 58);
}

TEST(CursesDisplay, RestoreGivesTheTerminalBackAndPresentTakesItAgain) {
    Rig rig(25, 80);
    const TextScreen s = busy_screen(7);
    rig.present(s);
    rig.display.restore();
    rig.flush();
    EXPECT_FALSE(rig.screen.alternate_screen());
    EXPECT_TRUE(rig.screen.cursor_visible());
    // The terminal is already given back at this point. Sending the leaving sequences again could
    // disturb whatever the shell has written since.
    rig.display.restore();
    EXPECT_EQ(rig.flush(), "") << "a second restore sends nothing";

    rig.present(s);  // the alternate screen comes back empty: all must be drawn again
    EXPECT_TRUE(rig.screen.alternate_screen());
    expect_shows(rig.screen, s, true);
    expect_understood(rig.screen);
}

// What a host program may leave behind on the terminal: a string it never ended (a sixel
// image cut short, a title without its end), modes that change how the screen is drawn,
// or 3 MB of random bytes (a binary file sent to the terminal).
std::string random_bytes(std::size_t n, std::uint32_t seed) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::string out(n, '\0');
    std::uint32_t x = seed;
    for (char& c : out) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

TEST(CursesDisplay, TakenBackFromAProgramThatLeftAStringOrModesOpenTheScreenIsSeen) {
    struct Case {
        const char* name;
        std::string left_behind;
        bool all_understood;    // the emulator follows every byte the program sent
        bool string_left_open;  // ended by the take-back, and seen whole only then
    };
    const Case cases[] = {
        {"an open device control string", "\x1bP", true, true},
        {"a sixel image cut short at an ESC", "\x1bPq#0;2;0;0;0#0~~@@\x1b", true, true},
        {"an open operating system command", "\x1b]2;half a title", true, true},
        {"an open application program command", "\x1b_abc", true, false},
        {"the line drawing set and the G1 set", "\x1b(0\x0e", true, false},
        {"reverse screen, origin mode, insert mode, no autowrap, a scrolling region",
         "\x1b[?5h\x1b[5;10r\x1b[?6h\x1b[4h\x1b[?7l\x1b[?25l", true, false},
        {"a control sequence cut short", "\x1b[1;", false, false},
        {"3 MB of random bytes", random_bytes(3 << 20, 16), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(25, 80);
        const TextScreen s = busy_screen(3);
        rig.present(s);
        // The terminal is given back first, so what follows arrives on the host's normal screen,
        // as it does when a host program runs.
        rig.display.restore();
        rig.flush();
        // The program writes to the terminal directly, as a child of the shell does.
        for (std::string_view rest = c.left_behind; !rest.empty();) {
            // A write may take only part of the bytes, so the loop goes on from where the last one
            // stopped.
            const ssize_t n = ::write(rig.pty.slave_fd(), rest.data(), rest.size());
            ASSERT_GT(n, 0);
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        rig.flush();
        // Complaints up to here belong to the program's own bytes. Those added afterwards are held
        // against the redraw, except for one when an open string is ended by it.
        std::size_t unknown_before = rig.screen.unknown().size();
        if (c.all_understood) expect_understood(rig.screen);

        rig.present(s);
        // The string the program left open, ended now: the emulator cannot judge it.
        if (c.string_left_open) ++unknown_before;
        // The cells come out right only if the take-back first ended any open string and then set
        // the modes, the scrolling region and the character set again. With insert mode or origin
        // mode left on, for example, the same bytes would land in other places.
        expect_shows(rig.screen, s, true);
        EXPECT_TRUE(rig.screen.alternate_screen());
        EXPECT_FALSE(rig.screen.reverse_screen());
        EXPECT_FALSE(rig.screen.origin_mode());
        EXPECT_FALSE(rig.screen.insert_mode());
        EXPECT_TRUE(rig.screen.auto_wrap());
        if (c.all_understood) {
            for (std::size_t i = unknown_before; i < rig.screen.unknown().size(); ++i) {
                ADD_FAILURE() << "the redraw was not understood: " << rig.screen.unknown()[i];
            }
        }
    }
}

TEST(CursesDisplay, BellRingsTheTerminal) {
    Rig rig(25, 80);
    rig.present(TextScreen{});
    rig.display.bell();
    rig.flush();
    EXPECT_EQ(rig.screen.bells(), 1);
}

TEST(CursesDisplay, ResetSequenceUndoesTheDrawingModes) {
    Rig rig(25, 80);
    // The sequence is read without drawing anything, so it must be ready as soon as the display
    // exists.
    const std::string& reset = rig.display.reset_sequence();
    EXPECT_NE(reset.find("\x1b[?1049l"), std::string::npos) << "leaves the alternate screen";
    EXPECT_NE(reset.find("\x1b[?25h"), std::string::npos) << "shows the cursor";
    EXPECT_NE(reset.find("\x1b[m"), std::string::npos) << "resets the rendition";
    ASSERT_TRUE(rig.display.original_modes().has_value());
    // The saved modes must be those from before the display changed them, with line input still
    // on. Saving them later would hand raw input back to the shell.
    EXPECT_NE(rig.display.original_modes()->c_lflag & ICANON, 0u);
}

// In a child: whether a display on a fresh pseudo terminal of the type is refused with the
// text. The type comes from a terminfo folder of the test's own, named by TERMINFO.
void expect_refused_in_child(const std::string& terminfo, const char* term,
                             const std::string& text) {
    // The variable is set in the child alone, so the other tests keep the terminal types of the
    // host.
    setenv("TERMINFO", terminfo.c_str(), 1);
    // O_NOCTTY keeps the new pseudo-terminal from becoming the controlling terminal of the
    // process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // Status 2 marks a pseudo-terminal that could not be made, 1 a wrong or missing refusal, and 0
    // the expected text.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::_Exit(2);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    // Each stream gets a descriptor of its own, so closing one would not close the other.
    std::FILE* out = fdopen(dup(slave), "w");
    std::FILE* in = fdopen(dup(slave), "r");
    const std::string got = refusal(out, in, term);
    std::fprintf(stderr, "refused with: %s\n", got.c_str());
    // _Exit leaves without running the exit handlers and destructors that the child inherited from
    // the test program.
    std::_Exit(got == text ? 0 : 1);
}

TEST(CursesDisplayDeathTest, TerminalThatCannotClearTheScreenIsRefused) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vk-terminfo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the file, and so writes it out, before tic reads it.
        std::ofstream source(dir / "entry.src");
        // In a terminfo source clear@ cancels that capability, and use= takes the rest from
        // xterm-256color. The entry therefore fails on clearing alone.
        source << "vk-no-clear|an xterm that cannot clear,\n\tclear@, use=xterm-256color,\n";
    }
    const std::string tic =
        "tic -o '" + (dir / "db").string() + "' '" + (dir / "entry.src").string() + "' 2>/dev/null";
    // A host without tic, or without the entry it builds on, cannot make the type. The test is
    // then skipped, with the folder removed first because the skip returns at once.
    if (std::system(tic.c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "no tic to compile a terminal type with";
    }
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The fast style forks right here, so the child sees the compiled folder. The threadsafe style
    // would run the test from its start in a new process, whose id gives another folder name. The
    // earlier style is put back afterwards for the other death tests.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(expect_refused_in_child((dir / "db").string(), "vk-no-clear",
                                        "cannot use the terminal \"vk-no-clear\": it cannot "
                                        "clear the screen"),
                ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vk::test
