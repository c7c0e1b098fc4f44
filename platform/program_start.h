#pragma once
// Running a host program as a child of the running program and coming back when it ends:
// what the command interpreter does for a batch line that names a program. The program
// gets an argument vector, never a command line, so nothing in a batch file reaches a host
// shell. The host starter hands the terminal over in its normal state and takes it back
// afterwards; the recording double lets a test see what would have run.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct ProgramLaunch {
    std::filesystem::path file;     // the host file to run
    std::vector<std::string> args;  // its arguments, after argv[0]
    std::filesystem::path folder;   // the current directory it runs in
    std::string notice;             // told on the host terminal first, when not empty
};

struct LaunchResult {
    bool started = false;
    int exit_status = 0;  // the program's exit status, 128 + n when signal n ended it
    int error = 0;        // errno of a start that failed
};

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // The host program of that name in a folder of the host's PATH: a regular file that
    // may be run. Only absolute PATH folders count, so the folder a batch runs in never
    // decides which program a name means.
    virtual std::optional<std::filesystem::path> find_on_path(std::string_view name) = 0;
    // The user's login shell: $SHELL, else /bin/sh.
    virtual std::filesystem::path login_shell() = 0;
    // Runs the program and waits for it to end.
    virtual LaunchResult run(const ProgramLaunch& launch) = 0;

    // A program a batch file runs, as DOS runs it: the program writes on the same screen
    // as the batch. The starter that hands the terminal over shows the DOS screen's lines
    // there first and keeps the terminal handed over after, so that what the program wrote
    // stays in sight while the batch goes on, until take_back().
    virtual LaunchResult run_from_batch(const ProgramLaunch& launch) { return run(launch); }
    // The terminal is with the host between two programs of a batch: the batch's own
    // output goes to it through write_text(), and the DOS screen is not drawn meanwhile.
    virtual bool handed_over() const { return false; }
    // CP437 text of the DOS console, written on the handed-over terminal (nothing else).
    virtual void write_text(std::string_view) {}
    // Takes the terminal back and draws the DOS screen again.
    virtual void take_back() {}
};

// The starter of a machine that runs no programs: nothing is on its PATH and nothing
// starts ("File not found"). It holds no state.
ProgramStarter& no_program_starter();

}  // namespace vk
