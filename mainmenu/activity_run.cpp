/*
 * Runs a menu entry's batch file or the host's login shell as one logged activity. Both ways share
 * the same steps: decide_logging settles whether and as whom to log, the log entry is opened, the
 * screen is handed over, the program runs and the entry is closed. Failures are left in
 * st.pending_message and not shown here. Neither run function asks for a password;
 * entry_password_passes is a separate step.
 */
#include "mainmenu/activity_run.h"

#include "framework/chain.h"
#include "framework/files/batch_file_name.h"
#include "framework/password_prompt.h"
#include "framework/screen.h"
#include "framework/text.h"
#include "mainmenu/identification.h"
#include "mainmenu/logging.h"
#include "mainmenu/tables.h"
#include "platform/command_interpreter.h"

namespace vk::mainmenu {

namespace {

constexpr char kOtherActivityCode = 'Y';

// The screen as DOS leaves it to a batch file: blank, 7 on 0, the cursor home.
void hand_screen_to_dos(MainMenuState& st) {
    Console& con = st.rt.console;
    con.color(7, 0);
    con.cls();
    con.show_cursor(true);
}

// What the log says about a start: nullopt when the start is cancelled; else whether the
// activity is logged and with which identification.
struct LogDecision {
    bool logged = false;
    std::string identification;
};
// Without logging nobody is asked for an identification. identification_for has already put in the
// default, so an empty one here means there is none at all, and log_unidentified decides whether
// the start is logged. Only Esc at the prompt gives nullopt.
std::optional<LogDecision> decide_logging(MainMenuState& st, bool logged_at_all,
                                          std::string_view name) {
    if (!logged_at_all) return LogDecision{};
    const LogRules rules = log_rules(st.setup);
    const auto id = identification_for(st, rules, entry_title(name));
    if (!id) return std::nullopt;
    return LogDecision{!id->empty() || rules.log_unidentified, *id};
}

}  // namespace

std::string entry_title(std::string_view name) {
    return centred(upper_ascii(trim(name)), kScreenCols);
}

bool entry_password_passes(MainMenuState& st, int activity, int entry, std::string_view name) {
    if (!st.passwords_active) return true;
    const std::string& password =
        st.passwords[static_cast<std::size_t>(password_index(activity, entry))];
    if (is_blank_password(password)) return true;
    // Only kPassed lets the user in; any other way out of the prompt counts as a refusal.
    return ask_password(st.rt, entry_title(name), kActivityPasswordLabel, password) ==
           PromptResult::kPassed;
}

void run_menu_activity(MainMenuState& st, int activity, int entry, std::string_view name) {
    // Activity 2 with entry 3 gives the codes 'B' and '3', used for both the file name and the
    // log.
    const char main_code = static_cast<char>('A' + activity - 1);
    const char sub_code = static_cast<char>('0' + entry);
    const std::string batch = batch_file_name(main_code, sub_code);
    Machine& m = st.rt.machine;
    // Checked before the identification is asked, so the user is not questioned for a start that
    // cannot happen.
    if (!file_exists(m.disk, batch)) {
        st.pending_message = message_text(std::string(kMissingBatchFile) + batch);
        return;
    }
    const auto decision = decide_logging(st, log_rules(st.setup).basic, name);
    // A cancelled start leaves here, before the log and the screen are touched.
    if (!decision) return;
    LoggedActivity logged;
    if (decision->logged) {
        logged = begin_logged_activity(st, main_code, sub_code, decision->identification);
    }
    hand_screen_to_dos(st);
    DosShellState dos = DosShellState::from_disk(m.disk);
    // A DosError is caught here so that the log entry opened above is still closed below.
    try {
        run_batch(m, dos, batch);
    } catch (const DosError& e) {
        st.pending_message = message_text(std::string(kBatchNotRead) + dos_error_text(e.code()));
    }
    if (decision->logged) end_logged_activity(st, logged);
}

void run_host_shell(MainMenuState& st, bool log_as_other, std::string_view name) {
    // Unless both conditions hold, the shell starts without a prompt and without a log entry.
    const auto decision = decide_logging(st, log_as_other && log_rules(st.setup).other, name);
    if (!decision) return;
    LoggedActivity logged;
    if (decision->logged) {
        logged = begin_logged_activity(st, kOtherActivityCode, '0', decision->identification);
    }
    Machine& m = st.rt.machine;
    hand_screen_to_dos(st);
    // The current directory may have no host folder; the shell then starts in the root.
    const auto folder = m.disk.host_path(m.disk.current_directory());
    const LaunchResult r =
        m.programs.run(ProgramLaunch{m.programs.login_shell(),
                                     {},
                                     folder ? *folder : std::filesystem::path("/"),
                                     std::string(kHostShellNotice)});
    if (!r.started) st.pending_message = message_text(kShellNotStarted);
    // Runs even when the shell did not start, so an opened entry does not stay open.
    if (decision->logged) end_logged_activity(st, logged);
}

}  // namespace vk::mainmenu
