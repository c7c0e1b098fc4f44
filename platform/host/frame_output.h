#pragma once
// What curses writes, gathered and sent to the terminal in one write per frame. Curses
// sends its output in many small writes (one at each cursor movement); here it writes
// into a pipe instead, once the terminal's modes are set, and send() hands what came to
// the terminal at once. Curses sets no terminal modes after that: the display does.
#include <cstddef>
#include <cstdio>
#include <vector>

namespace vk {

class FrameOutput {
  public:
    // For the terminal on terminal_fd. Throws std::runtime_error when no descriptor is
    // left.
    explicit FrameOutput(int terminal_fd);
    ~FrameOutput();
    FrameOutput(const FrameOutput&) = delete;
    FrameOutput& operator=(const FrameOutput&) = delete;

    // The stream to give curses: the terminal itself until collect() is called.
    std::FILE* curses_stream() const { return stream_; }
    // From here on curses writes into the pipe; false (and writes go on to the terminal
    // directly) when no pipe can be made.
    bool collect();
    bool collecting() const { return gathered_fd_ >= 0; }
    // Sends what curses wrote since the last call, in one write.
    void send();

  private:
    static constexpr std::size_t kReadChunk = 64 * 1024;
    static constexpr int kPipeSize = 1024 * 1024;

    int terminal_fd_;
    std::vector<char> buffer_;  // kept from frame to frame
    int curses_fd_ = -1;        // the descriptor behind stream_
    int gathered_fd_ = -1;      // the pipe's end to read, once collecting
    std::FILE* stream_ = nullptr;
};

}  // namespace vk
