#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/terminal_keyboard.h"

namespace vk {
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
    ~PipeKeys() {
        close(read_fd_);
        if (write_fd_ >= 0) close(write_fd_);
    }
    void type(const std::string& bytes) {
        ASSERT_EQ(write(write_fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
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
    EXPECT_GE(waited, KeyParser::kSequenceGapMs / 2);
    EXPECT_LT(waited, 2000) << "waited for the whole poll instead of the gap";
}

TEST(TerminalKeyboard, ShortWaitReturnsEmptyAndTheEscComesLater) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    keys.type("\x1b");
    EXPECT_EQ(keyboard.poll(1), std::nullopt);
    EXPECT_EQ(keyboard.poll(1000), Key::character(ascii::kEsc));
}

TEST(TerminalKeyboard, WaitEndsWhenAKeyArrives) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    const auto start = Clock::now();
    EXPECT_EQ(keyboard.poll(30), std::nullopt);
    EXPECT_GE(millis_since(start), 25);
    keys.type("\r");
    EXPECT_EQ(keyboard.poll(5000), Key::character(ascii::kEnter));
}

TEST(TerminalKeyboard, ClosedInputGivesItsLastKeysAndThenWaitsQuietly) {
    PipeKeys keys;
    TerminalKeyboard keyboard(keys.fd());
    keys.type("x");
    keys.hang_up();
    EXPECT_EQ(keyboard.poll(100), Key::character('x'));
    const auto start = Clock::now();
    EXPECT_EQ(keyboard.poll(30), std::nullopt);
    EXPECT_GE(millis_since(start), 25) << "a closed input must not turn polling into a spin";
}

}  // namespace
}  // namespace vk
