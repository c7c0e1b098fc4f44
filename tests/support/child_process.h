#pragma once
// Runs a test body in a child process, so that a hang or a killing signal fails the one
// test instead of stopping the whole run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vk::test {

// Runs body in a child that an alarm ends after timeout_s seconds. Returns the child's
// wait status; body's result is its exit code.
inline int wait_status_of_child(const std::function<int()>& body, unsigned timeout_s = 5) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(timeout_s);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

// Whether a SIGPIPE was sent to this process while it was blocked and waits to be taken.
inline bool sigpipe_pending() {
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

inline std::string describe_wait_status(int status) {
    if (status == -1) return "no child";
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace vk::test
