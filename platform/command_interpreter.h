#pragma once
// The DOS command interpreter as the shell uses it: a batch file line by line, each line
// an argument vector for a DOS or host program, never handed to a host shell.
#include <array>
#include <string>
#include <string_view>

#include "platform/dos_console.h"
#include "platform/machine.h"

namespace vk {

inline constexpr std::string_view kBadCommand = "Bad command or file name";
inline constexpr std::string_view kInvalidDrive = "Invalid drive";
inline constexpr std::string_view kInvalidDirectory = "Invalid directory";
inline constexpr std::string_view kBatchFileMissing = "Batch file missing";
inline constexpr std::string_view kExecFailure = "EXEC failure";
inline constexpr std::string_view kInsufficientMemory = "Insufficient memory";
inline constexpr std::string_view kStrikeAKey = "Strike a key when ready . . . ";
inline constexpr std::string_view kTerminateBatchJob = "Terminate batch job (Y/N)? ";

// The interpreter's view of the drives: the current drive and each drive's current
// directory ("\" or "\WORK\DATA"), as DOS keeps one per drive.
struct DosShellState {
    int drive = 2;  // 0 = A
    std::array<std::string, 26> directories;
    bool echo = true;
    std::string prompt = "$P$G";

    // Starts on the disk's current drive and directory; every other drive at its root.
    static DosShellState from_disk(const DosFs& disk);
    // "C:\WORK", the current drive's current directory.
    std::string current_directory() const;
};

enum class BatchEnd {
    kFinished,  // the last line was run
    kVant,      // VANT gave control back to the shell
};

// Runs a batch file (a DOS path). A batch file that is not there gives "Batch file
// missing"; file errors reading a batch file that is there are thrown as DosError.
BatchEnd run_batch(Machine& m, DosShellState& st, std::string_view batch_path);

// One line, as a batch runs it (exposed for the batch runner's tests).
struct LineOutcome {
    // kBreak: the batch is ended at the user's request.
    enum Kind { kNext, kVant, kTransfer, kCall, kBreak } kind = kNext;
    std::string batch;  // for kTransfer and kCall: the batch file's DOS path
};
LineOutcome run_line(Machine& m, DosShellState& st, DosConsole& con, std::string_view line);

// The argument vector of a line after its command word: split at blanks and tabs,
// nothing else given a meaning.
std::vector<std::string> split_arguments(std::string_view rest);

}  // namespace vk
