#pragma once
// Switching programs: the loading line, the choice between program directory and
// alternate directory, and the DOS find-first test the programs share.
#include <functional>
#include <string>
#include <string_view>

#include "framework/runtime.h"
#include "platform/dos_fs.h"

namespace vk {

inline constexpr std::string_view kMainProgram = "VK5-B000.EXE";
inline constexpr std::string_view kOptionsProgram = "VK5-B002.EXE";
inline constexpr std::string_view kActivityLogProgram = "VK5-B006.EXE";
inline constexpr std::string_view kUtilitiesProgram = "VK5-B010.EXE";

// True when a normal file of that name exists (never a directory or a device); a bad
// drive or path is simply false.
bool file_exists(const DosFs& disk, std::string_view name);

// The program a finished program hands over to, by its DOS file name.
struct NextProgram {
    std::string dos_path;
};

// Where the program file comes from.
enum class ProgramSource {
    kProgramPath,           // always program_path + name
    kAlternateWhenPresent,  // alternate_path + name when that file exists
    kAlternate,             // alternate_path + name (the caller has tested it)
};

// The loading line of a hand-over: the text between its blanks fills row 1.
struct LoadingLine {
    std::string_view text;
    int blanks_before;
    int blanks_after;
};
inline constexpr LoadingLine kLoadingUtilities{"Loading Utilities Module", 28, 28};
inline constexpr LoadingLine kLoadingMain{"Loading Main Module", 30, 31};

// Shows the loading line (blanks_before + text + blanks_after, 80 characters, in C1 + 16
// on C2 after a 7-on-0 clear), runs the program's last work, resolves the file name and
// blacks the screen out. The caller ends the program and starts the returned one.
NextProgram chain_to(Runtime& rt, const SetupRecord& setup, std::string_view loading_text,
                     int blanks_before, int blanks_after, std::string_view file_name,
                     ProgramSource source, const std::function<void()>& last_work = {});
NextProgram chain_to(Runtime& rt, const SetupRecord& setup, const LoadingLine& loading,
                     std::string_view file_name, ProgramSource source,
                     const std::function<void()>& last_work = {});

}  // namespace vk
