#include "platform/host/host_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/host/environment.h"
#include "platform/host/host_clock.h"
#include "platform/host/kept_print_jobs.h"
#include "platform/host_text.h"

extern char** environ;

namespace vk {

namespace fs = std::filesystem;

namespace {

// write(2) without the SIGPIPE a pipe or FIFO without a reader would raise: the signal is held
// back for the call and a SIGPIPE this write caused is taken off again, so a dead print command
// is a printer error and the process-wide signal settings stay as they were (they are inherited
// by every program that follows). The kernel raises the signal also when the reader goes away in
// the middle of a long write, which then returns the part it wrote; such a write has failed too.
ssize_t write_without_sigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    auto sigpipe_pending = [] {
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        return sigismember(&pending, SIGPIPE) == 1;
    };
    sigset_t old_mask;
    ::pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask);
    // One already pending was raised elsewhere and is left as it is.
    const bool was_pending = sigpipe_pending();
    ssize_t n = ::write(fd, data, size);
    int err = errno;
    if (!was_pending && sigpipe_pending()) {
        const timespec no_wait{0, 0};
        while (::sigtimedwait(&pipe_only, nullptr, &no_wait) < 0 && errno == EINTR) {
        }
        n = -1;
        err = EPIPE;
    }
    ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    errno = err;
    return n;
}

// The status file is read afresh at every status test, so it is read without waiting and only
// as far as its first word can reach: a FIFO or a huge file put there must not stop the program.
constexpr std::size_t kStatusBytes = 64;

// Writes this long go to the printer file one block behind the program.
constexpr std::size_t kBackgroundBlockBytes = std::size_t{64} << 10;

// Of a print command's standard error only the end is read, for the last line it wrote.
constexpr std::size_t kErrorTailBytes = 4096;
constexpr std::size_t kLongestErrorLine = 300;

}  // namespace

std::optional<Paper> paper_from_setting(const std::optional<std::string>& setting) {
    if (!setting) return Paper::kLetter;
    const std::string value = lower_ascii(*setting);
    if (value == "letter") return Paper::kLetter;
    if (value == "a4") return Paper::kA4;
    return std::nullopt;
}

std::optional<std::uint8_t> parse_printer_status(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    std::size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view word = text.substr(pos, end - pos);
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
    }
    if (!word.empty() && (word.back() == 'h' || word.back() == 'H')) word.remove_suffix(1);
    if (word.empty() || word.size() > 2) return std::nullopt;
    unsigned value = 0;
    auto r = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size()) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

HostPrinter::HostPrinter(const std::optional<std::string>& output,
                         const std::optional<std::string>& status_file, Clock* clock,
                         std::chrono::milliseconds command_limit,
                         std::filesystem::path module_folder, Paper paper)
    : setting_(output.value_or("")), command_limit_(command_limit) {
    if (clock != nullptr) {
        now_ = [clock] { return clock->now(); };
    } else {
        now_ = [host = HostClock(std::nullopt)]() mutable { return host.now(); };
    }
    constexpr std::string_view kPdf = "pdf:";
    if (output && output->starts_with(kPdf)) {
        pdf_ = std::make_unique<ModulePdfPrinter>(output->substr(kPdf.size()), now_,
                                                  std::move(module_folder), paper);
    } else if (output && !output->empty() && output->front() == '|') {
        piped_ = true;
        command_ = output->substr(1);
    } else {
        // Fixed now, so that the printer stays the same file whatever happens later.
        std::error_code ec;
        const fs::path file = output && !output->empty() ? fs::path(*output) : "LPT1.TXT";
        file_ = fs::absolute(file, ec);
        if (ec) file_ = file;
    }
    if (status_file && !status_file->empty()) status_file_ = fs::path(*status_file);
}

std::unique_ptr<HostPrinter> HostPrinter::from_environment(Clock* clock) {
    const auto paper_setting = environment_value("VANTORIK_PAPER");
    const auto paper = paper_from_setting(paper_setting);
    if (!paper) {
        throw std::invalid_argument("VANTORIK_PAPER must be letter or a4, not \"" + *paper_setting +
                                    "\"");
    }
    auto printer = std::make_unique<HostPrinter>(environment_value("VANTORIK_PRINTER"),
                                                 environment_value("VANTORIK_PRINTER_STATUS"),
                                                 clock, kCommandLimit, program_folder(), *paper);
    std::optional<fs::path> machine;
    if (auto home = environment_value("VANTORIK_HOME"); home && !home->empty()) {
        machine = fs::path(*home);
    } else if (auto user_home = environment_value("HOME"); user_home && !user_home->empty()) {
        machine = fs::path(*user_home) / "vantorik";
    }
    if (machine) {
        // Fixed now, whatever the current directory becomes.
        std::error_code ec;
        const fs::path absolute = fs::absolute(*machine, ec);
        printer->keep_failed_jobs_in((ec ? *machine : absolute) / "failed-prints");
    }
    return printer;
}

void HostPrinter::keep_failed_jobs_in(std::filesystem::path folder) {
    job_spool_.spool_in(spool_folders_for(folder));
    failed_prints_ = std::move(folder);
}

HostPrinter::~HostPrinter() {
    end_job();
    // The PDF printer's own notes (why it could not write) come before the lines on the
    // jobs it failed.
    pdf_.reset();
    for (const std::string& note : notes_) std::fprintf(stderr, "%s\n", note.c_str());
    if (command_errors_ >= 0) ::close(command_errors_);
    // A command still running is left to itself: the program that follows is the same
    // process, and the host reaps what is left when that ends.
}

std::string HostPrinter::limit_text() const {
    const auto ms = command_limit_.count();
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
    return std::to_string(ms) + " ms";
}

void HostPrinter::job_problem(std::string reason) {
    if (job_problem_.empty()) job_problem_ = std::move(reason);
}

std::string HostPrinter::command_last_error_line() const {
    if (command_errors_ < 0) return {};
    const off_t size = ::lseek(command_errors_, 0, SEEK_END);
    if (size <= 0) return {};
    const off_t from =
        size > static_cast<off_t>(kErrorTailBytes) ? size - static_cast<off_t>(kErrorTailBytes) : 0;
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    const ssize_t got = ::pread(command_errors_, tail.data(), tail.size(), from);
    if (got <= 0) return {};
    tail.resize(static_cast<std::size_t>(got));
    while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
    const auto line_start = tail.find_last_of('\n');
    std::string line = line_start == std::string::npos ? tail : tail.substr(line_start + 1);
    if (line.size() > kLongestErrorLine) line.resize(kLongestErrorLine);
    return line;
}

void HostPrinter::keep_failed_job() {
    // The PDF printer says itself why it failed; a line of its own is there to name the
    // file the job is kept in.
    if (pdf_ && !failed_prints_) return;
    // Each part is shown on its own, so that a long command cannot cut the file's name off.
    std::string note =
        "VANTORIK_PRINTER=" + shown_host_text(setting_) + ": a print job failed (" +
        shown_host_text(job_problem_.empty() ? std::string("the printer failed") : job_problem_) +
        ")";
    if (failed_prints_) {
        std::string error;
        if (const auto kept = job_spool_.keep(*failed_prints_, now_(), error)) {
            note += "; it is kept in " + shown_host_text(kept->string());
        } else {
            note += " and could not be kept: " + shown_host_text(error);
        }
    }
    notes_.push_back(std::move(note));
}

std::optional<std::uint8_t> HostPrinter::status_from_file() const {
    if (!status_file_) return std::nullopt;
    const int fd = ::open(status_file_->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        // There but unreadable: a status that cannot be read is a printer that is not ready.
        return kOffline;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buf[kStatusBytes];
        std::size_t got = 0;
        while (got < sizeof buf) {
            const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.assign(buf, got);
    }
    ::close(fd);
    // A status file that holds no byte (being written, say, or no plain file) is a printer
    // that is not ready.
    return parse_printer_status(text).value_or(kOffline);
}

bool HostPrinter::output_can_be_opened() const {
    if (piped_) return true;
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Testing must not leave an empty file: a missing one only needs a writable folder.
    if (errno != ENOENT) return false;
    const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::uint8_t HostPrinter::status() {
    reap_strays();
    // A job the command failed is reported once, so that the next print finds the printer
    // not online instead of losing another job the same way.
    if (std::exchange(last_job_failed_, false)) return kOffline;
    if (auto byte = status_from_file()) return *byte;
    return (pdf_ ? pdf_->ready() : output_can_be_opened()) ? kReady : kOffline;
}

bool HostPrinter::open_output() {
    if (fd_ >= 0) return true;
    if (!piped_) {
        // Not blocking at the open turns a FIFO without a reader into a printer error;
        // once open, writes wait as a printer would.
        // Others may read what was printed (as the umask allows), never write it.
        fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd_ < 0) return false;
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
        // A plain file (or a device) raises no SIGPIPE: its writes need no guard, which
        // would cost two signal-mask calls for every block of a long report.
        struct stat st {};
        const bool known = ::fstat(fd_, &st) == 0;
        guard_pipe_ = !known || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
        // Only a plain file: a device or a FIFO may take its time or refuse, and says so
        // at the write that meets it.
        if (known && S_ISREG(st.st_mode)) {
            try {
                background_ = std::make_unique<BackgroundWriter>(fd_);
            } catch (const std::system_error&) {
                // No thread to spare: the job is written in step, as any other output.
            }
        }
        return true;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // What the command says on its standard error stays off the screen too, but its last
    // line is the reason given when the command fails its job.
    if (command_errors_ >= 0) ::close(command_errors_);
    command_errors_ = ::memfd_create("vantorik-print-command-errors", MFD_CLOEXEC);
    if (command_errors_ >= 0) {
        posix_spawn_file_actions_adddup2(&actions, command_errors_, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The command starts with nothing blocked and every signal at its default, whatever
    // this process ignores or blocks for itself (SIGXFSZ, SIGPIPE).
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string arg0 = "sh", arg1 = "-c", arg2 = command_;
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (rc != 0) {
        ::close(ends[1]);
        job_problem(std::string("the command could not be started: ") + std::strerror(rc));
        return false;
    }
    child_ = pid;
    fd_ = ends[1];
    guard_pipe_ = true;
    // Writes wait for the command with a limit (write_all), never for ever.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    return true;
}

void HostPrinter::reap_strays() {
    std::erase_if(strays_, [](pid_t pid) {
        int wstatus = 0;
        const pid_t r = ::waitpid(pid, &wstatus, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void HostPrinter::finish_background_writes() {
    if (!background_) return;
    if (!background_->finish()) job_failed_ = true;
    background_.reset();
}

bool HostPrinter::close_output() {
    bool ok = true;
    finish_background_writes();
    if (fd_ >= 0) {
        // What a printer file holds must be on the disk before the job counts as printed:
        // a full disk may refuse it only now. (A FIFO or a device cannot be synced.)
        if (!piped_ && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) ok = false;
        if (::close(fd_) != 0 && errno != EINTR) ok = false;
        fd_ = -1;
    }
    if (child_ > 0) {
        // The command has its whole job once its input ends; the job is done when it is,
        // or failed when it is not done within the limit.
        int wstatus = 0;
        pid_t waited = 0;
        const auto deadline = std::chrono::steady_clock::now() + command_limit_;
        while (true) {
            waited = ::waitpid(child_, &wstatus, WNOHANG);
            if (waited != 0 && !(waited < 0 && errno == EINTR)) break;
            if (std::chrono::steady_clock::now() >= deadline) break;
            ::usleep(5000);
        }
        std::string ended;
        if (waited == 0) {
            strays_.push_back(child_);
            ok = false;
            // A command that took no input is told as such.
            ended = !write_problem_.empty() ? write_problem_
                                            : "the command had not ended " + limit_text() +
                                                  " after its input was closed";
        } else if (waited != child_) {
            ok = false;
            ended = "the command could not be waited for";
        } else if (WIFSIGNALED(wstatus)) {
            ok = false;
            ended = "the command was ended by signal " + std::to_string(WTERMSIG(wstatus)) + " (" +
                    ::strsignal(WTERMSIG(wstatus)) + ")";
        } else if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
            ok = false;
            ended = "the command ended with exit status " +
                    std::to_string(WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1);
        }
        // How the command ended tells most; a command that ended well but lost its input
        // is told by what the writes found.
        std::string reason = !ended.empty() ? ended : std::exchange(write_problem_, {});
        if (!reason.empty()) {
            const std::string said = command_last_error_line();
            if (!said.empty()) reason += ": " + said;
            job_problem(std::move(reason));
        }
        write_problem_.clear();
        child_ = -1;
        if (command_errors_ >= 0) ::close(std::exchange(command_errors_, -1));
    }
    if (!ok) {
        last_job_failed_ = true;
        if (!piped_) job_problem("the printer file could not be written");
    }
    return ok;
}

bool HostPrinter::write_all(std::string_view bytes) {
    const auto deadline = std::chrono::steady_clock::now() + command_limit_;
    while (!bytes.empty()) {
        const ssize_t n = guard_pipe_ ? write_without_sigpipe(fd_, bytes.data(), bytes.size())
                                      : ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // A command that takes no input: the printer does not answer.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                errno = ETIMEDOUT;
                return false;
            }
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(left.count()));
            continue;
        }
        return false;
    }
    return true;
}

bool HostPrinter::write_in_turn(std::string_view bytes, std::string* block) {
    if (background_) {
        // A block of a long job goes on while the next is made; anything shorter is in the
        // file when the write returns, after every block before it.
        if (bytes.size() >= kBackgroundBlockBytes) {
            return block != nullptr ? background_->hand_over(*block) : background_->hand_over(bytes);
        }
        if (!background_->finish()) return false;
    }
    return write_all(bytes);
}

bool HostPrinter::write(std::string_view bytes) {
    return send(bytes, nullptr);
}

bool HostPrinter::write_block(std::string& block) {
    return send(block, &block);
}

bool HostPrinter::send(std::string_view bytes, std::string* block) {
    if (auto byte = status_from_file(); byte && *byte != kReady) return false;
    // What goes to a command or the PDF printer is kept until the job has ended well.
    if (pdf_ || piped_) {
        job_size_ += bytes.size();
        if (failed_prints_) job_spool_.append(bytes);
    }
    if (pdf_) {
        if (pdf_->write(bytes.data(), bytes.size())) return true;
        job_problem("the PDF file could not be written");
        return false;
    }
    if (!open_output()) {
        job_failed_ = true;
        return false;
    }
    if (!write_in_turn(bytes, block)) {
        if (piped_) {
            write_problem_ = errno == ETIMEDOUT
                                 ? "the command took no input for " + limit_text()
                                 : std::string("the command stopped reading its input");
        }
        // The next write starts afresh: the file may be writable again, a new command may
        // run. The job has lost these bytes all the same.
        close_output();
        job_failed_ = true;
        return false;
    }
    return true;
}

bool HostPrinter::end_job() {
    reap_strays();
    // A block that failed in the background fails the job as a failed write does.
    finish_background_writes();
    bool ok = !std::exchange(job_failed_, false);
    if (pdf_ && !pdf_->end_job()) {
        last_job_failed_ = true;
        job_problem("the PDF file could not be written");
        ok = false;
    }
    ok = close_output() && ok;
    if (!ok && (pdf_ || piped_) && job_size_ > 0) keep_failed_job();
    job_spool_.clear();
    job_size_ = 0;
    job_problem_.clear();
    return ok;
}

}  // namespace vk
