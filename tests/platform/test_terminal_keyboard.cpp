/*
 * A pipe stands in for the terminal: the test writes raw bytes into one end and TerminalKeyboard
 * polls keys out of the other. The tests cover how bytes become keys, how long a poll waits, what
 * a flood loses and how a closed input is reported. PipeKeys is declared before the keyboard in
 * each test, so the descriptor outlives its reader. Time limits are loose on purpose, wide enough
 * for a busy machine yet well short of the full wait they must rule out.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/terminal_keyboard.h"

namespace vk::test {
namespace {

// A keyboard reading from a pipe that the test types into.
class PipeKeys {
  public:
    PipeKeys() {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("no pipe");
        read_fd_ = fds[0];
        write_fd_ = fds[1];
    }
    // After hang_up the write end is -1 and is skipped, so a descriptor is not closed twice.
    ~PipeKeys() {
        close(read_fd_);
        if (write_fd_ >= 0) close(write_fd_);
    }
    // ASSERT_EQ returns from this helper only; the calling test goes on after a failed write.
    void type(const std::string& bytes) {
        ASSERT_EQ(write(write_fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Types until the pipe holds no more; returns how many bytes went in.
    std::size_t fill(char byte) {
        // Nobody reads while the pipe is being filled, so a blocking write would hang once it is
        // full. The flag stays set for later calls of type, which then need room in the pipe.
        fcntl(write_fd_, F_SETFL, fcntl(write_fd_, F_GETFL) | O_NONBLOCK);
        const std::string chunk(4096, byte);
        std::size_t total = 0;
        while (true) {
            const ssize_t n = write(write_fd_, chunk.data(), chunk.size());
            if (n <= 0) break;
            total += static_cast<std::size_t>(n);
        }
        // EAGAIN tells a full pipe from a real write error. A pipe of 65536 bytes takes 16 chunks
        // of 4096 before this.
        EXPECT_EQ(errno, EAGAIN);
        return total;
    }
    // Bytes typed and not read yet.
    std::size_t unread() const {
        int n = 0;
        ioctl(read_fd_, FIONREAD, &n);
        return static_cast<std::size_t>(n);
    }
    // This closes the only write end, so a reader first gets the bytes still in the pipe and then
    // the end of the input.
    void hang_up() {
        close(write_fd_);
        write_fd_ = -1;
    }
    int fd() const { return read_fd_; }

  private:
    int read_fd_ = -1;
    int write_fd_ = -1;
};

using Clock = std::chrono::steady_clock;

long long millis_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(TerminalKeyboard, SequenceTypedAtOnceIsOneKey) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    // In xterm's coding the first 5 is Page Up and the second is the modifier, 1 plus 4 for Ctrl.
    // The letter behind it must come out as a key of its own.
    keys.type("\x1b[5;5~a");
    EXPECT_EQ(keyboard.poll(0), Key::extended(scan::kCtrlPgUp));
    EXPECT_EQ(keyboard.poll(0), Key::character('a'));
    EXPECT_EQ(keyboard.poll(0), std::nullopt);
}

TEST(TerminalKeyboard, LoneEscArrivesAfterTheGapWithinALongWait) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    keys.type("\x1b");
    EXPECT_EQ(keyboard.poll(0), std::nullopt) << "too early to tell Esc from a sequence";
    const auto start = Clock::now();
    EXPECT_EQ(keyboard.poll(5000), Key::character(ascii::kEsc));
    const long long waited = millis_since(start);
    // The gap began with the first poll, before start was taken, so less than a whole gap may
    // remain; half of it is the lower limit.
    EXPECT_GE(waited, KeyParser::kSequenceGapMs / 2);
    EXPECT_LT(waited, 2000) << "waited for the whole poll instead of the gap";
}

TEST(TerminalKeyboard, ShortWaitReturnsEmptyAndTheEscComesLater) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    keys.type("\x1b");
    // The first wait is shorter than the gap and must give up without losing the Esc, which the
    // second poll delivers though no byte was added.
    EXPECT_EQ(keyboard.poll(1), std::nullopt);
    EXPECT_EQ(keyboard.poll(1000), Key::character(ascii::kEsc));
}

TEST(TerminalKeyboard, WaitEndsWhenAKeyArrives) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    const auto start = Clock::now();
    EXPECT_EQ(keyboard.poll(30), std::nullopt);
    // The limit is 5 ms below the wait asked for, to allow for rounding in the timers.
    EXPECT_GE(millis_since(start), 25);
    keys.type("\r");
    EXPECT_EQ(keyboard.poll(5000), Key::character(ascii::kEnter));
}

// The closed keyboard ends the program; what it says is the error the program reports.
void expect_closed(TerminalKeyboard& keyboard, int wait_ms) {
    try {
        keyboard.poll(wait_ms);
        // This is reached only when poll returns instead of throwing.
        ADD_FAILURE() << "poll on a closed keyboard did not end the program";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the keyboard has closed");
    }
}

// Everything is typed and the pipe closed before the first poll, so the keyboard meets the bytes
// and the end of input together. Keys already typed must come out before the error does.
TEST(TerminalKeyboard, ClosedInputGivesItsLastKeysAndThenEndsTheProgram) {
    struct ClosedCase {
        const char* name;
        std::string typed;
        std::vector<Key> keys;
    };
    const ClosedCase cases[] = {
        {"nothing typed", "", {}},
        {"a letter", "x", {Key::character('x')}},
        {"a lone Esc at the end, without waiting for the gap",
         "a\x1b",
         {Key::character('a'), Key::character(ascii::kEsc)}},
        {"a sequence cut short leaves no characters", "\x1b[1;5", {}},
        {"keys beyond the type-ahead go", std::string(40, 'k'),
         std::vector<Key>(KeyParser::kTypeAheadKeys, Key::character('k'))},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        PipeKeys keys;
        TerminalKeyboard keyboard(keys.fd());
        keys.type(c.typed);
        keys.hang_up();
        for (const Key& want : c.keys) EXPECT_EQ(keyboard.poll(0), want);
        const auto start = Clock::now();
        expect_closed(keyboard, 5000);
        EXPECT_LT(millis_since(start), 1000) << "waited on a keyboard that has closed";
        // The error must come again on a later poll, not just once.
        expect_closed(keyboard, 0);
    }
}

TEST(TerminalKeyboard, ClosingDuringAWaitEndsIt) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    // The sleep gives the main thread time to be inside its poll when the pipe closes.
    std::thread closer([&keys] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        keys.hang_up();
    });
    const auto start = Clock::now();
    expect_closed(keyboard, 5000);
    EXPECT_LT(millis_since(start), 1000);
    // expect_closed catches the exception, so the join is reached; destroying a thread that was
    // not joined would terminate the test program. It also ends the thread before keys goes away.
    closer.join();
}

// A flood is read as it comes and what the type-ahead cannot hold is dropped then, with
// one signal, so the key typed after it is the next one the program gets.
TEST(TerminalKeyboard, FloodOfInputIsDroppedAsItArrives) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    const std::size_t typed = keys.fill('x');
    ASSERT_GT(typed, KeyParser::kTypeAheadKeys);
    EXPECT_EQ(keyboard.poll(0), Key::character('x'));
    EXPECT_EQ(keys.unread(), 0u) << "the flood waits in the terminal";
    EXPECT_TRUE(keyboard.take_overflow());
    EXPECT_FALSE(keyboard.take_overflow()) << "one signal for the whole flood";
    keys.type("\x1b[A");
    // The count starts at 1 because the poll above already took one x.
    std::size_t x_keys = 1;
    std::optional<Key> k;
    while ((k = keyboard.poll(200)) && *k == Key::character('x')) ++x_keys;
    // The loop stops at the first key that is not an x, or at an empty poll, and leaves it in k
    // for the check below.
    EXPECT_EQ(x_keys, KeyParser::kTypeAheadKeys);
    EXPECT_EQ(k, Key::extended(scan::kUp)) << "the key after the flood";
}

TEST(TerminalKeyboard, KeysTypedAheadOfTheProgramAreDeliveredUpToTheTypeAhead) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    keys.type("abcdefghijklmnopqrstuvwxyz");
    std::string got;
    while (auto k = keyboard.poll(0)) got.push_back(static_cast<char>(k->ch));
    // Of the 26 letters the first 15 arrive and the 11 from p on are lost: a full type-ahead drops
    // the newest keys and keeps the oldest.
    EXPECT_EQ(got, "abcdefghijklmno");
    EXPECT_TRUE(keyboard.take_overflow());
}

// Eight sequences of 6 bytes make 48 bytes, all waiting before the first poll. The program then
// pauses longer than the gap after each key, and a sequence only partly read must not be taken for
// a lone Esc because of that pause.
TEST(TerminalKeyboard, SequencesLeftInTheInputByASlowProgramStayWhole) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    constexpr int kCount = 8;
    std::string typed;
    for (int i = 0; i < kCount; ++i) typed += "\x1b[1;5C";  // not a divisor of any read size
    keys.type(typed);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE("key " + std::to_string(i));
        EXPECT_EQ(keyboard.poll(0), Key::extended(scan::kCtrlRight));
        // Busy drawing for longer than the gap between two bytes of one sequence.
        std::this_thread::sleep_for(std::chrono::milliseconds(KeyParser::kSequenceGapMs + 10));
    }
    EXPECT_EQ(keyboard.poll(0), std::nullopt);
}

}  // namespace
}  // namespace vk::test
