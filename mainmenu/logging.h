#pragma once
// The activity log as the main menu writes it (options 7 to 11, log control VKX-L001):
// every line is appended whole or not at all, and an activity's pair stands between a Z0
// end line and a new Z0 line, so every activity line is followed directly by its end line.
#include <optional>
#include <string>

#include "mainmenu/state.h"

namespace vk::mainmenu {

struct LogRules {
    bool basic = false;                  // option 7 "Y"
    bool other = false;                  // option 8 "1" or "2": X6 logged as Y0
    bool total = false;                  // option 8 "2": the shell logged as Z0
    char identification = 'N';           // option 9
    std::string default_identification;  // option 10, without trailing blanks
    bool log_unidentified = false;       // option 11 "Y"
};

LogRules log_rules(const SetupRecord& setup);

// Appends one line whole; a failure leaves the log as it was and sets the menu's pending
// message. True when the line was written.
bool append_log_line(MainMenuState& st, const std::string& line);

// At the shell's start: acts on the log control code (5 closes an open Z0 record) and
// consumes it, then opens the Z0 record when total system logging is on.
void start_shell_log(MainMenuState& st);
// Leaving the shell for good (ESC, X7): the Z0 record is closed.
void close_shell_log(MainMenuState& st);

// An activity that is logged: the Z0 record paused, the activity line written.
// end_logged_activity writes the end line (only when the activity line was written) and
// opens the Z0 record again.
struct LoggedActivity {
    bool line_written = false;
    bool shell_record_paused = false;
};
LoggedActivity begin_logged_activity(MainMenuState& st, char main_code, char sub_code,
                                     const std::string& identification);
void end_logged_activity(MainMenuState& st, const LoggedActivity& a);

}  // namespace vk::mainmenu
