#pragma once
// The benchmarks' measure of a run: a child process of its own, its wall time and its peak
// resident memory, so that no run's memory or page cache counts against the next one's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace vk::bench {

struct Measure {
    double seconds = 0;
    long peak_kb = 0;
    bool ok = false;
};

// Runs fn in a child process; its exit status is fn's result.
inline Measure in_child(const std::function<int()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 1;
        try {
            rc = fn();
        } catch (...) {
            rc = 1;
        }
        std::fflush(nullptr);
        ::_exit(rc);
    }
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    Measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peak_kb = ru.ru_maxrss;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

// A shell command as a child process.
inline Measure command(const std::string& cmd) {
    return in_child([&cmd] {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
}

}  // namespace vk::bench
