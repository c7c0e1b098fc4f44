#include "framework/host_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "framework/error_report.h"
#include "platform/host/host_machine.h"
#include "platform/host/program_exec.h"

namespace vk {

namespace {
void report(std::string_view program, const std::exception& error) {
    const std::string line = error_report(program, error);
    std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace

int host_main(std::string_view program_name, const ProgramMain& run) {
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
    host->restore_terminal();
    // The machine is put away before the next program replaces this one: the print job
    // still open is ended, the tones still queued are heard, and the devices' notes come
    // after the terminal is back.
    host.reset();
    if (file) {
        exec_program(*file);  // returns only when the start failed
        const DosErrorCode code = exec_failure_code(errno);
        report(program_name, DosError(code, next->dos_path));
    } else {
        report(program_name, DosError(DosErrorCode::kPathNotFound, next->dos_path));
    }
    return 1;
}

}  // namespace vk
