#pragma once
// A program run on a pseudo-terminal of 80 x 25 for the benchmarks: started with a given
// environment in a given folder, its output read and kept, keys sent to it, and what the
// kernel knows of it (peak memory, wake-ups, CPU time) read from /proc while it runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vk::bench {

using BenchClock = std::chrono::steady_clock;

inline double seconds_since(BenchClock::time_point t) {
    return std::chrono::duration<double>(BenchClock::now() - t).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Program {
    std::filesystem::path exe;
    std::filesystem::path folder;
    std::vector<std::string> env;
};

class PtySession {
  public:
    explicit PtySession(const Program& p) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        const std::string slave_name = ptsname(master_);
        std::vector<std::string> env_copy = p.env;
        std::vector<char*> envp;
        for (auto& e : env_copy) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = p.exe.string();
        started_ = BenchClock::now();
        child_ = fork();
        if (child_ == 0) {
            setsid();
            const int slave = open(slave_name.c_str(), O_RDWR);
            ioctl(slave, TIOCSCTTY, 0);
            winsize ws{};
            ws.ws_row = 25;
            ws.ws_col = 80;
            ioctl(slave, TIOCSWINSZ, &ws);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            if (chdir(p.folder.c_str()) != 0) _exit(126);
            char* const argv[] = {path.data(), nullptr};
            execve(path.c_str(), argv, envp.data());
            _exit(127);
        }
    }
    ~PtySession() {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        close(master_);
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    BenchClock::time_point started() const { return started_; }
    pid_t pid() const { return child_; }
    const std::string& seen() const { return seen_; }

    // Reads until done() holds for what was seen; false when the program went quiet for
    // five seconds or ended first.
    bool read_until(const std::function<bool(const std::string&)>& done) {
        char buf[16384];
        while (!done(seen_)) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return false;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return false;
            seen_.append(buf, static_cast<std::size_t>(n));
            if (on_output_) on_output_(std::string_view(buf, static_cast<std::size_t>(n)));
        }
        return true;
    }
    // Reads until text has arrived after position from of what was seen.
    bool wait_for(std::string_view text, std::size_t from) {
        return read_until(
            [&](const std::string& s) { return s.find(text, from) != std::string::npos; });
    }
    // Whatever arrives within ms, kept.
    void read_for_ms(int ms) {
        const auto end = BenchClock::now() + std::chrono::milliseconds(ms);
        char buf[16384];
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - BenchClock::now());
            if (left.count() <= 0) return;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return;
            seen_.append(buf, static_cast<std::size_t>(n));
            if (on_output_) on_output_(std::string_view(buf, static_cast<std::size_t>(n)));
        }
    }
    void send(std::string_view bytes) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            std::perror("write");
        }
    }
    void on_output(std::function<void(std::string_view)> f) { on_output_ = std::move(f); }

    // A number from /proc/PID/status ("VmHWM:" in kB, "voluntary_ctxt_switches:", ...).
    long status_value(std::string_view name) const {
        std::ifstream in("/proc/" + std::to_string(child_) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.starts_with(name)) return std::stol(line.substr(name.size()));
        }
        return -1;
    }
    // Page faults the program has had that needed no disk (/proc/PID/stat, field 10).
    long minor_faults() const {
        std::ifstream in("/proc/" + std::to_string(child_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t after_name = text.rfind(')');
        if (after_name == std::string::npos) return -1;
        std::istringstream fields(text.substr(after_name + 2));
        std::string field;
        for (int i = 3; i <= 10 && fields >> field; ++i) {
            if (i == 10) return std::stol(field);
        }
        return -1;
    }
    // Nanoseconds the program has run on a CPU.
    long long cpu_ns() const {
        std::ifstream in("/proc/" + std::to_string(child_) + "/schedstat");
        long long ns = -1;
        in >> ns;
        return ns;
    }

  private:
    int master_ = -1;
    pid_t child_ = -1;
    BenchClock::time_point started_;
    std::string seen_;
    std::function<void(std::string_view)> on_output_;
};

}  // namespace vk::bench
