#include "platform/host/host_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/host/terminal_resets.h"
#include "platform/host/write_all.h"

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

    // In the child before exec: the program starts as a host's shell starts one, with no
    // signal blocked and every signal at its default, whatever this process ignores or
    // blocks for itself (SIGXFSZ, say, which makes a full file a write error here). Only
    // the keyboard's two get what this process had before the start: a handler becomes
    // the default at exec, but a signal ignored since this process was started (nohup, a
    // background job) stays ignored, as the menu itself is out of the keyboard's reach.
    void give_back_in_child() const {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig == SIGKILL || sig == SIGSTOP) continue;
            // The C library's own signals refuse the change, and keep their defaults.
            ::sigaction(sig, &fallback, nullptr);
        }
        ::sigaction(SIGINT, &old_int_, nullptr);
        ::sigaction(SIGQUIT, &old_quit_, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
    }

  private:
    struct sigaction old_int_ {};
    struct sigaction old_quit_ {};
};

// Home and clear: the host's screen starts as the DOS screen does.
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

// A DOS console byte as the terminal shows it: line controls as themselves, every other
// byte as the PC's glyph, so no byte of a batch reaches the terminal as a control.
void append_console_byte(std::string& out, std::uint8_t ch) {
    if (ch == '\r' || ch == '\n' || ch == '\t') {
        out += static_cast<char>(ch);
    } else {
        append_utf8(out, cp437_to_unicode(ch));
    }
}

// The DOS screen's rows above the cursor and the cursor's row up to it, blanks at their
// ends left off.
std::string console_lines(const TextScreen& screen) {
    std::string out;
    const auto& cells = screen.cells();
    for (int row = 1; row <= screen.cursor_row(); ++row) {
        const int end = row == screen.cursor_row() ? screen.cursor_col() - 1 : kScreenCols;
        int last = 0;
        for (int c = 1; c <= end; ++c) {
            if (cells[static_cast<std::size_t>((row - 1) * kScreenCols + c - 1)].ch != ' ') {
                last = c;
            }
        }
        std::string line;
        for (int c = 1; c <= last; ++c) {
            const std::uint8_t ch =
                cells[static_cast<std::size_t>((row - 1) * kScreenCols + c - 1)].ch;
            append_utf8(line, cp437_to_unicode(ch));
        }
        out += line;
        if (row < screen.cursor_row()) out += "\r\n";
    }
    return out;
}

}  // namespace

HostProgramStarter::~HostProgramStarter() {
    if (kept_ && normal_modes_) ::tcsetattr(fd_, TCSADRAIN, &*normal_modes_);
}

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

void HostProgramStarter::hand_over() {
    display_.restore();
    termios modes{};
    if (::tcgetattr(fd_, &modes) == 0) normal_modes_ = modes;
}

LaunchResult HostProgramStarter::run(const ProgramLaunch& launch) {
    if (kept_) {
        if (normal_modes_) ::tcsetattr(fd_, TCSADRAIN, &*normal_modes_);
    } else {
        hand_over();
    }
    const LaunchResult result = start_and_wait(launch);
    // Taken back at once, so what is typed from now on is the PC's keyboard again.
    kept_ = false;
    display_.present(screen_);
    return result;
}

LaunchResult HostProgramStarter::run_from_batch(const ProgramLaunch& launch) {
    if (kept_) {
        if (normal_modes_) ::tcsetattr(fd_, TCSADRAIN, &*normal_modes_);
    } else {
        hand_over();
        // The program's output follows what the batch has shown so far, as on the PC.
        write_all(fd_, std::string(kClearScreen) + console_lines(screen_));
    }
    const LaunchResult result = start_and_wait(launch);
    // What the batch writes next is to be read as text, whatever the program left open.
    write_all(fd_, std::string(kEndOpenString) + std::string(kPlainText));
    if (!normal_modes_) {
        kept_ = false;
        display_.present(screen_);
        return result;
    }
    // The keys are the PC's keyboard again, read raw and unechoed as the display reads
    // them, while the program's output stays in sight.
    termios raw = *normal_modes_;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSADRAIN, &raw);
    kept_ = true;
    return result;
}

void HostProgramStarter::write_text(std::string_view cp437) {
    if (!kept_) return;
    std::string out;
    for (const char c : cp437) append_console_byte(out, static_cast<std::uint8_t>(c));
    write_all(fd_, out);
}

void HostProgramStarter::take_back() {
    if (!kept_) return;
    kept_ = false;
    display_.present(screen_);
}

LaunchResult HostProgramStarter::start_and_wait(const ProgramLaunch& launch) {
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

    std::fflush(nullptr);
    if (!launch.notice.empty()) write_all(fd_, launch.notice + "\n");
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
    return result;
}

}  // namespace vk
