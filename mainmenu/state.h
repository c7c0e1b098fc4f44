#pragma once
// The main menu program's one program-wide state record.
#include <string>

#include "framework/files/passwords.h"
#include "framework/files/setup.h"
#include "framework/runtime.h"
#include "platform/machine.h"

namespace vk::mainmenu {

struct MainMenuState {
    explicit MainMenuState(Machine& m) : rt(m, BlankPolicy::kAlwaysActs) {}
    Runtime rt;
    SetupRecord setup;
    // The activity passwords, read only while they are in force (a system password is
    // set and does not begin with "*").
    bool passwords_active = false;
    PasswordTable passwords = blank_passwords();
    // The log holds the shell's own "Z0" activity line without its end line yet.
    bool shell_record_open = false;
    // A 52-character message the menu shows when it is drawn next, blinking, with the
    // error tone; empty when none is pending.
    std::string pending_message;
};

}  // namespace vk::mainmenu
