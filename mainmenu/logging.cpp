#include "mainmenu/logging.h"

#include "framework/chain.h"
#include "framework/files/log_control.h"
#include "framework/files/log_files.h"
#include "framework/files/log_line.h"
#include "framework/screen.h"
#include "framework/setup_options.h"
#include "mainmenu/tables.h"

namespace vk::mainmenu {

namespace {

constexpr char kShellCode = 'Z';

// The log control file holds one code of a digit; a file longer than this holds none.
constexpr std::size_t kMostLogControlBytes = 256;
// A log line is 34 characters at most; the end of the log this long holds the last one,
// however long the log has grown.
constexpr std::size_t kLogTailBytes = 4096;

std::optional<int> read_log_control(DosFs& disk) {
    if (!file_exists(disk, kLogControlFile)) return std::nullopt;
    std::string text;
    try {
        const auto read = disk.read_file_within(kLogControlFile, kMostLogControlBytes);
        if (!read) return std::nullopt;
        text = *read;
    } catch (const DosError&) {
        return std::nullopt;
    }
    return log_control_code(text);
}

// The last line of the log is the shell's own activity line: its record is open.
bool log_ends_in_open_shell_record(DosFs& disk) {
    if (!file_exists(disk, kLogFile)) return false;
    std::string text;
    try {
        text = disk.read_file_tail(kLogFile, kLogTailBytes);
    } catch (const DosError&) {
        return false;
    }
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' ')) {
        --end;
    }
    const std::size_t start = text.find_last_of("\r\n", end == 0 ? 0 : end - 1);
    // A line that began before the tail is longer than any log line.
    if (start == std::string::npos && text.size() == kLogTailBytes) return false;
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    const auto line = normalise_line(std::string_view(text).substr(from, end - from));
    return line && activity_code(*line) == std::string{kShellCode, '0'};
}

bool open_shell_record(MainMenuState& st) {
    const DateTime now = st.rt.machine.clock.now();
    if (!append_log_line(st, activity_log_line(kShellCode, '0', now, ""))) {
        return false;
    }
    st.shell_record_open = true;
    return true;
}

void end_shell_record(MainMenuState& st) {
    if (!st.shell_record_open) return;
    if (append_log_line(st, end_log_line(st.rt.machine.clock.now()))) {
        st.shell_record_open = false;
    }
}

}  // namespace

LogRules log_rules(const SetupRecord& setup) {
    LogRules r;
    r.basic = trim(setup.option(kBasicLog)) == "Y";
    const std::string expanded = trim(setup.option(kExpandedLog));
    r.other = r.basic && (expanded == "1" || expanded == "2");
    r.total = r.basic && expanded == "2";
    const std::string id = trim(setup.option(kIdentification));
    r.identification = (id == "1" || id == "2") ? id[0] : 'N';
    r.default_identification = rtrim(setup.option(kDefaultIdentification));
    r.log_unidentified = trim(setup.option(kLogUnidentified)) == "Y";
    return r;
}

bool append_log_line(MainMenuState& st, const std::string& line) {
    try {
        append_to_log(st.rt.machine.disk, st.rt.machine.clock, kLogFile, line);
        return true;
    } catch (const DosError& e) {
        st.pending_message = message_text(std::string(kLogNotWritten) + dos_error_text(e.code()));
        return false;
    }
}

void start_shell_log(MainMenuState& st) {
    const LogRules rules = log_rules(st.setup);
    DosFs& disk = st.rt.machine.disk;
    const std::optional<int> code = read_log_control(disk);
    if (rules.total || code == kLogControlTotalEnded) {
        st.shell_record_open = log_ends_in_open_shell_record(disk);
    }
    if (code == kLogControlTotalEnded) end_shell_record(st);
    if (code) {
        // Acted on once; what it asked for is done even when it cannot be removed, and
        // acting on it again would change nothing.
        try {
            disk.delete_file(kLogControlFile);
        } catch (const DosError&) {
        }
    }
    if (rules.total && !st.shell_record_open) open_shell_record(st);
}

void close_shell_log(MainMenuState& st) {
    end_shell_record(st);
}

LoggedActivity begin_logged_activity(MainMenuState& st, char main_code, char sub_code,
                                     const std::string& identification) {
    LoggedActivity a;
    if (st.shell_record_open) {
        end_shell_record(st);
        // An activity line after an open Z0 line would leave that record without its end.
        if (st.shell_record_open) return a;
        a.shell_record_paused = true;
    }
    const DateTime now = st.rt.machine.clock.now();
    a.line_written =
        append_log_line(st, activity_log_line(main_code, sub_code, now, identification));
    return a;
}

void end_logged_activity(MainMenuState& st, const LoggedActivity& a) {
    if (a.line_written) append_log_line(st, end_log_line(st.rt.machine.clock.now()));
    if (a.shell_record_paused) open_shell_record(st);
}

}  // namespace vk::mainmenu
