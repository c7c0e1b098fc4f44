#pragma once
// What curses writes, gathered and sent to the terminal in one write per frame. Curses
// sends its output in many small writes (one at each cursor movement); here it writes to
// a memory file instead, once the terminal's modes are set, and send() hands what came
// to the terminal at once. Curses sets no terminal modes after that: the display does.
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
    // From here on curses writes to memory; false (and writes go on to the terminal
    // directly) when no memory file can be made.
    bool collect();
    bool collecting() const { return memory_fd_ >= 0; }
    // Sends what curses wrote since the last call, in one write.
    void send();

  private:
    static constexpr std::size_t kReadChunk = 64 * 1024;

    int terminal_fd_;
    std::vector<char> buffer_;  // kept from frame to frame
    int curses_fd_ = -1;        // the descriptor behind stream_
    int memory_fd_ = -1;        // the memory file, once collecting
    std::FILE* stream_ = nullptr;
};

}  // namespace vk
