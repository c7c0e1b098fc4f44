#pragma once
// The programs take no arguments: the machine they run on is set by the environment, and
// one program starts the next by its file name alone. Asked --help or --version they
// answer in one line and start nothing, so that a user or a package tool can ask them
// without the screen being taken over.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vk {

// The version of this build of the programs (the build's project version).
std::string_view program_version();

struct CommandLineAnswer {
    int exit_status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// What the program does with its arguments (argv without the program's own name):
// nothing to answer, when there are none, so that the program runs; the answer to
// --help or --version (exit status 0); or, for anything else, a line on standard error
// and exit status 2, the usual status of a command used wrongly.
std::optional<CommandLineAnswer> answer_command_line(std::string_view program_name,
                                                     std::span<const char* const> arguments);

}  // namespace vk
