#pragma once
// Leaving the options program for the utilities or the main menu program, telling the
// main menu program through the log control file when the expanded log was switched.
#include <string>

#include "framework/chain.h"
#include "options/state.h"

namespace vk::options {

enum class LeaveTo {
    kUtilities,  // F8
    kMainMenu,   // ESC
};

// Writes program_path + "VKX-L001" with the code (0 when basic logging is off) and, with
// basic logging off, closes the activity log with an end line.
void write_log_control(OptionsState& s, int code);

// Shows the loading line, writes the log control file when option 8 was switched to or
// from "2", and names the program to start (the alternate directory's copy first).
NextProgram leave_options(OptionsState& s, LeaveTo to);

}  // namespace vk::options
