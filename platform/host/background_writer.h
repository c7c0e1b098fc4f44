#pragma once
// A printer file's blocks written on a thread of their own, one block behind the program:
// copying a long report into the kernel then goes on while the next block is made. A block
// that fails is told at the next block handed over or at the end, and nothing after it is
// written, so the file holds what a writer in step would have left.
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace vk {

class BackgroundWriter {
  public:
    // fd stays the caller's; it must stay open until finish() has returned. Throws
    // std::system_error when no thread can be started.
    explicit BackgroundWriter(int fd);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Waits for the block before to be written, then takes a copy of bytes to write. False,
    // with errno set, when a block before failed; bytes are then not written.
    bool hand_over(std::string_view bytes);
    // The same without a copy: block's storage is exchanged with the last block written.
    bool hand_over(std::string& block);
    // Waits for the last block; false, with errno set, when any block failed.
    bool finish();

  private:
    void run();

    int fd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string block_;   // the thread's while block_waiting_
    std::string spare_;   // the caller's: the next block is copied here
    bool block_waiting_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace vk
