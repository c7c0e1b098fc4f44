#pragma once
// A pseudo terminal for tests and benchmarks: the display writes to its slave side as to
// a real terminal, and a reader thread collects what arrives on the master side.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace vk::harness {

class PtyTerminal {
  public:
    PtyTerminal(int rows, int cols) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo terminal");
        }
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) throw std::runtime_error("cannot open the pseudo terminal's slave");
        resize(rows, cols);
        out_ = fdopen(dup(slave_), "w");
        in_ = fdopen(dup(slave_), "r");
        reader_ = std::thread([this] { collect(); });
    }

    ~PtyTerminal() {
        std::fclose(out_);
        std::fclose(in_);
        close(slave_);  // the last slave descriptor: the reader sees the end and stops
        reader_.join();
        close(master_);
    }

    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    std::FILE* out() const { return out_; }
    std::FILE* in() const { return in_; }
    int slave_fd() const { return slave_; }

    void resize(int rows, int cols) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        ioctl(master_, TIOCSWINSZ, &ws);
        // The kernel signals the change to the terminal's foreground processes; this one
        // is not its controlling terminal, so the signal is sent here as it would be.
        ::raise(SIGWINCH);
    }

    // Off: what arrives is only counted, for a benchmark that sends much and reads nothing.
    void keep_output(bool keep) {
        std::lock_guard lock(mutex_);
        keep_ = keep;
        if (!keep) data_.clear();
    }
    std::size_t bytes_received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // Everything written to the terminal since the last call (while output is kept). A marker
    // written behind the display's output tells when all of it has come through.
    std::string take() {
        const std::string marker = "\x1b_sync" + std::to_string(++syncs_) + "\x1b\\";
        if (write(slave_, marker.data(), marker.size()) != static_cast<ssize_t>(marker.size())) {
            throw std::runtime_error("cannot write the sync marker");
        }
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return data_.find(marker) != std::string::npos || ended_; });
        const std::size_t at = data_.find(marker);
        if (at == std::string::npos) throw std::runtime_error("terminal closed");
        std::string out = data_.substr(0, at);
        data_.erase(0, at + marker.size());
        return out;
    }

  private:
    void collect() {
        char buffer[4096];
        while (true) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            std::lock_guard lock(mutex_);
            received_ += static_cast<std::size_t>(n);
            if (keep_) data_.append(buffer, static_cast<std::size_t>(n));
            arrived_.notify_all();
        }
        std::lock_guard lock(mutex_);
        ended_ = true;
        arrived_.notify_all();
    }

    int master_ = -1;
    int slave_ = -1;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string data_;
    bool ended_ = false;
    bool keep_ = true;
    std::size_t received_ = 0;
    unsigned syncs_ = 0;
};

}  // namespace vk::harness
