#pragma once
// The options program's one state record, handed to every part of the program.
#include <string>

#include "framework/files/setup.h"
#include "framework/form.h"
#include "framework/printer.h"
#include "framework/runtime.h"
#include "options/tables.h"
#include "platform/machine.h"

namespace vk::options {

struct OptionsState {
    explicit OptionsState(Machine& m) : rt(m, BlankPolicy::kIgnoreKey), fields(option_field_table()) {
        // No blanking while the colours would hide text: the user must see the error.
        rt.blanking_not_allowed = [this] { return colour_error; };
    }
    // The blanker's condition refers to this record, so it stays where it was made.
    OptionsState(const OptionsState&) = delete;
    OptionsState& operator=(const OptionsState&) = delete;

    Runtime rt;
    SetupRecord setup;
    FieldTable fields;
    int screen_number = 1;
    // Set while two colours match so that text would vanish; saving and the screen
    // switch wait until it is mended.
    bool colour_error = false;
    // Option 8 as loaded: leaving compares it to tell the main menu program of a change.
    std::string expanded_log_at_start;
    // Alt L's line feeds on screen 2.
    PrintState print;
};

}  // namespace vk::options
