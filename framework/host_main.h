#pragma once
// The entry point every program shares: builds the emulated PC from the environment,
// runs the program, restores the terminal on every way out (normal end, program switch,
// file error, signal) and starts the program it hands over to.
#include <functional>
#include <optional>
#include <string_view>

#include "framework/chain.h"
#include "platform/machine.h"

namespace vk {

// A program's whole run. It returns the program to start next, or nothing to leave to
// the host shell. A DosError that escapes ends the program with a message naming the
// error and the file.
using ProgramMain = std::function<std::optional<NextProgram>(Machine&)>;

// argc and argv as main has them: a program asked --help or --version answers and ends
// before it builds the machine (command_line.h).
int host_main(std::string_view program_name, int argc, const char* const* argv,
              const ProgramMain& run);

}  // namespace vk
