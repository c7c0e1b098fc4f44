#include "framework/host_main.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "framework/command_line.h"
#include "framework/error_report.h"
#include "platform/host/host_machine.h"
#include "platform/host/program_exec.h"
#include "platform/host/write_all.h"

namespace vk {

namespace {
void report(std::string_view program, const std::exception& error) {
    const std::string line = error_report(program, error);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// A file in memory for the notes held back: a temporary file in /tmp would be made and
// dropped at every hand-over. A file there where memory files are missing.
std::FILE* held_notes_file() {
    const int fd = ::memfd_create("vantorik-notes", MFD_CLOEXEC);
    if (fd < 0) return std::tmpfile();
    std::FILE* file = ::fdopen(fd, "w+");
    if (file == nullptr) ::close(fd);
    return file;
}

// Ends the machine with what its devices write to standard error held back, and returns
// that: the terminal still shows the alternate screen, where a note would be lost.
std::string put_away_keeping_notes(std::unique_ptr<HostMachine>& host) {
    std::fflush(stderr);
    std::FILE* held = held_notes_file();
    const int saved = held != nullptr ? ::dup(STDERR_FILENO) : -1;
    if (saved < 0 || ::dup2(::fileno(held), STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        if (held != nullptr) std::fclose(held);
        host.reset();  // the notes go straight to the terminal
        return {};
    }
    host.reset();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string notes;
    std::rewind(held);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, held)) > 0) notes.append(buffer, n);
    std::fclose(held);
    return notes;
}

}  // namespace

int host_main(std::string_view program_name, int argc, const char* const* argv,
              const ProgramMain& run) {
    const std::span<const char* const> arguments =
        argc > 1 ? std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1))
                 : std::span<const char* const>();
    if (const auto answer = answer_command_line(program_name, arguments)) {
        write_all(STDOUT_FILENO, answer->out);
        write_all(STDERR_FILENO, answer->err);
        return answer->exit_status;
    }

    std::unique_ptr<HostMachine> host;
    try {
        host = std::make_unique<HostMachine>();
    } catch (const std::exception& e) {
        report(program_name, e);
        return 1;
    }

    std::optional<NextProgram> next;
    try {
        next = run(host->machine());
    } catch (const std::exception& e) {
        host->restore_terminal();
        report(program_name, e);
        return 1;
    }
    if (!next) {
        host->restore_terminal();
        return 0;
    }

    const auto file = host->machine().disk.host_path(next->dos_path);
    // The next program takes the terminal over at once; the host's screen is not shown
    // in between unless that program cannot start.
    const std::string reset = host->terminal_reset_sequence();
    host->hand_over_terminal();
    // The machine is put away before the next program replaces this one: the print job
    // still open is ended, the tones still queued are heard, and the devices' notes come
    // after the terminal is back: when there are any, the host's screen is shown for them.
    const std::string notes = put_away_keeping_notes(host);
    if (!notes.empty()) {
        write_all(STDOUT_FILENO, reset);
        write_all(STDERR_FILENO, notes);
    }
    if (file) exec_program(*file);  // returns only when the start failed
    const int start_error = errno;
    if (notes.empty()) write_all(STDOUT_FILENO, reset);
    errno = start_error;
    if (file) {
        const DosErrorCode code = exec_failure_code(errno);
        report(program_name, DosError(code, next->dos_path));
    } else {
        report(program_name, DosError(DosErrorCode::kPathNotFound, next->dos_path));
    }
    return 1;
}

}  // namespace vk
