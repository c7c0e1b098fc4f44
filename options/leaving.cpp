/*
 * Hands over from the options program and leaves word for the main menu program in the log control
 * file. leave_options passes the check for a changed expanded log to chain_to as a callback, which
 * refers to the options state and so needs it alive when it runs.
 */
#include "options/leaving.h"

#include "framework/files/log_control.h"
#include "framework/files/log_files.h"
#include "framework/files/log_line.h"
#include "framework/setup_options.h"
#include "platform/devices.h"

namespace vk::options {

namespace {
// Only a step to or from "2" is told: "1" to "2" writes the started code, "2" to "N" the ended
// code, and "N" to "1" nothing.
void tell_expanded_log_change(OptionsState& s) {
    const bool total_at_start = s.expanded_log_at_start == "2";
    const bool total_now = s.setup.option(kExpandedLog) == "2";
    if (!total_at_start && total_now) write_log_control(s, kLogControlTotalStarted);
    if (total_at_start && !total_now) write_log_control(s, kLogControlTotalEnded);
}
}  // namespace

void write_log_control(OptionsState& s, int code) {
    const bool logging_off = s.setup.option(kBasicLog) == "N";
    // The off code replaces whatever was asked for, even kLogControlTotalEnded. The end line added
    // below then closes the record that the main menu would have closed on that code.
    if (logging_off) code = kLogControlOff;
    DosFs& disk = s.rt.machine.disk;
    // The log's files tell who used the machine when: the owner's alone to read.
    disk.rewrite_file(s.setup.program_path + std::string(kLogControlFile), log_control_text(code),
                      FileAccess::kOwnerOnly);
    if (logging_off) {
        // The end line closes whatever activity the log holds open.
        const DateTime now = s.rt.machine.clock.now();
        append_to_log(disk, s.rt.machine.clock, s.setup.program_path + std::string(kLogFile),
                      end_log_line(now));
    }
}

NextProgram leave_options(OptionsState& s, LeaveTo to) {
    const bool utilities = to == LeaveTo::kUtilities;
    return chain_to(s.rt, s.setup, utilities ? kLoadingUtilities : kLoadingMain,
                    utilities ? kUtilitiesProgram : kMainProgram,
                    ProgramSource::kAlternateWhenPresent, [&s] { tell_expanded_log_change(s); });
}

}  // namespace vk::options
