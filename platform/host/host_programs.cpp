#include "platform/host/host_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vk {

namespace {

constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

bool runnable_file(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// The keyboard's signals go to the whole foreground process group: while the child runs
// they are its business, as they are while a shell waits for a command.
class KeyboardSignalsToChild {
  public:
    KeyboardSignalsToChild() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &old_int_);
        ::sigaction(SIGQUIT, &ignore, &old_quit_);
    }
    ~KeyboardSignalsToChild() {
        ::sigaction(SIGINT, &old_int_, nullptr);
        ::sigaction(SIGQUIT, &old_quit_, nullptr);
    }
    KeyboardSignalsToChild(const KeyboardSignalsToChild&) = delete;
    KeyboardSignalsToChild& operator=(const KeyboardSignalsToChild&) = delete;

    // In the child before exec: the dispositions the program had before; a handler
    // becomes the default at exec, an ignored signal stays ignored.
    void give_back_in_child() const {
        ::sigaction(SIGINT, &old_int_, nullptr);
        ::sigaction(SIGQUIT, &old_quit_, nullptr);
    }

  private:
    struct sigaction old_int_ {};
    struct sigaction old_quit_ {};
};

}  // namespace

std::optional<std::filesystem::path> find_in_folders(std::string_view path_value,
                                                     std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
        return std::nullopt;
    }
    while (true) {
        const std::size_t colon = path_value.find(':');
        const std::string_view folder = path_value.substr(0, colon);
        if (!folder.empty() && folder.front() == '/') {
            std::filesystem::path candidate = std::filesystem::path(folder) / name;
            if (runnable_file(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) break;
        path_value.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> HostProgramStarter::find_on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    return find_in_folders(path != nullptr ? std::string_view(path) : kDefaultPath, name);
}

std::filesystem::path HostProgramStarter::login_shell() {
    const char* shell = std::getenv("SHELL");
    if (shell != nullptr && shell[0] == '/' && runnable_file(shell)) return shell;
    return "/bin/sh";
}

LaunchResult HostProgramStarter::run(const ProgramLaunch& launch) {
    std::string file = launch.file.string();
    std::string folder = launch.folder.string();
    std::vector<std::string> args;
    args.reserve(launch.args.size() + 1);
    args.push_back(file);
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // A pipe that closes at a successful exec tells a failed start from a program that
    // ran and failed.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return LaunchResult{false, 0, errno};

    display_.restore();
    if (!launch.notice.empty()) std::printf("%s\n", launch.notice.c_str());
    std::fflush(nullptr);
    LaunchResult result;
    {
        KeyboardSignalsToChild signals;
        const pid_t pid = ::fork();
        if (pid == 0) {
            signals.give_back_in_child();
            int err = 0;
            if (::chdir(folder.c_str()) != 0) {
                err = errno;
            } else {
                ::execv(file.c_str(), argv.data());
                err = errno;
            }
            ssize_t written = ::write(report[1], &err, sizeof err);
            (void)written;
            ::_exit(127);
        }
        ::close(report[1]);
        if (pid < 0) {
            result.error = errno;
        } else {
            int err = 0;
            ssize_t got;
            do {
                got = ::read(report[0], &err, sizeof err);
            } while (got < 0 && errno == EINTR);
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (got == static_cast<ssize_t>(sizeof err)) {
                result.error = err;
            } else {
                result.started = true;
                if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
                if (WIFSIGNALED(status)) result.exit_status = 128 + WTERMSIG(status);
            }
        }
        ::close(report[0]);
    }
    // Taken back at once, so what is typed from now on is the PC's keyboard again.
    display_.present(screen_);
    return result;
}

}  // namespace vk
