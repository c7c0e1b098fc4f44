#pragma once
// Running what the menus offer: an activity's batch file through the command
// interpreter, with its password, identification and log lines; the host's login shell
// for the operating system entries.
#include <string>
#include <string_view>

#include "mainmenu/state.h"

namespace vk::mainmenu {

// Row 1 of a prompt for an entry: its name in capitals, centred.
std::string entry_title(std::string_view name);

// True when the entry may be used: the activity passwords are not in force, the entry
// has none, or the user typed it. activity 1 (A) to 24 (X), entry 0 to 8.
bool entry_password_passes(MainMenuState& st, int activity, int entry, std::string_view name);

// Entry 0 (the activity itself) or a sub activity 1 to 8 of main activity 1 (A) to 22 (V):
// its batch file (codes + ".BAT" in the shell's directory) run line by line, logged by
// the rules of options 7 to 11. A missing batch file leaves a message for the menu and
// logs nothing.
void run_menu_activity(MainMenuState& st, int activity, int entry, std::string_view name);

// The user's login shell in the host folder of the shell's directory, back when it exits;
// logged as "Y0" when log_as_other and the expanded log is on.
void run_host_shell(MainMenuState& st, bool log_as_other, std::string_view name);

}  // namespace vk::mainmenu
