#include "platform/command_interpreter.h"

#include <csignal>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/ascii.h"
#include "platform/program_start.h"

namespace vk {

namespace {

// How deep CALL may nest: DOS runs out of memory somewhere; a batch that calls itself
// without end stops here instead of taking the machine with it.
constexpr int kMaxCallDepth = 16;
// Lines a batch may run before the keyboard is looked at for Ctrl+C between lines. Up to
// then keys typed ahead stay for the programs and the menu; a batch that runs this long
// is looping, and Ctrl+C is the way out of it, as in DOS.
constexpr int kLinesBeforeBreakCheck = 256;
constexpr std::uint8_t kCtrlC = 3;
// The exit status of a host program that the keyboard's interrupt (Ctrl+C) ended.
constexpr int kEndedByBreak = 128 + SIGINT;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
std::string_view skip_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    return s;
}
std::string_view trim_end(std::string_view s) {
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}
bool is_drive_letter(char c) {
    return is_letter(c);
}

// The line starts with the command word `word`, ended by the end of the line or by one
// of `ends`.
bool starts_with_word(std::string_view line, std::string_view word, std::string_view ends) {
    if (line.size() < word.size() || upper_ascii(line.substr(0, word.size())) != word) return false;
    if (line.size() == word.size()) return true;
    return ends.find(line[word.size()]) != std::string_view::npos;
}

bool drive_exists(const DosFs& disk, int drive) {
    const std::string root = std::string(1, static_cast<char>('A' + drive)) + ":\\";
    const auto host = disk.host_path(root);
    std::error_code ec;
    return host && std::filesystem::is_directory(*host, ec);
}

// The canonical DOS path of a name typed on a line: relative to the current directory of
// its drive. nullopt when the drive does not exist.
std::optional<std::string> full_path(const DosFs& disk, const DosShellState& st,
                                     std::string_view text) {
    int drive = st.drive;
    if (text.size() >= 2 && text[1] == ':' && is_drive_letter(text[0])) {
        drive = upper_ascii(text[0]) - 'A';
        text.remove_prefix(2);
    }
    std::string path(1, static_cast<char>('A' + drive));
    path += ':';
    if (!text.empty() && (text.front() == '\\' || text.front() == '/')) {
        path += text;
    } else {
        const std::string& dir = st.directories[static_cast<std::size_t>(drive)];
        path += dir.empty() ? "\\" : dir;
        if (path.back() != '\\') path += '\\';
        path += text;
    }
    auto canon = disk.canonical(path);
    if (!canon) return std::nullopt;
    return upper_ascii(*canon);
}

bool is_folder(const DosFs& disk, const std::string& dos_path) {
    const auto host = disk.host_path(dos_path);
    std::error_code ec;
    return host && std::filesystem::is_directory(*host, ec);
}

std::string expand_prompt(const DosShellState& st) {
    std::string out;
    const std::string& p = st.prompt;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '$' || i + 1 == p.size()) {
            out += p[i];
            continue;
        }
        switch (upper_ascii(p[++i])) {
            case 'P':
                out += st.current_directory();
                break;
            case 'G':
                out += '>';
                break;
            case 'L':
                out += '<';
                break;
            case 'B':
                out += '|';
                break;
            case 'Q':
                out += '=';
                break;
            case '$':
                out += '$';
                break;
            case 'N':
                out += static_cast<char>('A' + st.drive);
                break;
            case '_':
                out += "\r\n";
                break;
            default:
                break;  // the time, the date and the version are not shown
        }
    }
    return out;
}

void change_directory(Machine& m, DosShellState& st, DosConsole& con, std::string_view arg) {
    arg = trim_end(skip_blanks(arg));
    if (arg.empty() || (arg.size() == 2 && arg[1] == ':' && is_drive_letter(arg[0]))) {
        // Without a path CD tells where the drive stands.
        const int drive = arg.empty() ? st.drive : upper_ascii(arg[0]) - 'A';
        if (!drive_exists(m.disk, drive)) {
            con.write_line(kInvalidDrive);
            return;
        }
        const std::string& dir = st.directories[static_cast<std::size_t>(drive)];
        con.write_line(std::string(1, static_cast<char>('A' + drive)) + ":" +
                       (dir.empty() ? "\\" : dir));
        return;
    }
    const auto target = full_path(m.disk, st, arg);
    if (!target) {
        con.write_line(kInvalidDrive);
        return;
    }
    if (!is_folder(m.disk, *target)) {
        con.write_line(kInvalidDirectory);
        return;
    }
    const int drive = (*target)[0] - 'A';
    st.directories[static_cast<std::size_t>(drive)] = target->substr(2);
}

void echo(DosShellState& st, DosConsole& con, std::string_view rest) {
    // rest starts at the delimiter after ECHO, which is not part of the text.
    const std::string_view text = rest.empty() ? rest : rest.substr(1);
    const std::string word = upper_ascii(trim_end(skip_blanks(text)));
    if (word.empty() && (rest.empty() || is_blank(rest.front()))) {
        con.write_line(st.echo ? "ECHO is on" : "ECHO is off");
    } else if (word == "ON" && is_blank(rest.front())) {
        st.echo = true;
    } else if (word == "OFF" && is_blank(rest.front())) {
        st.echo = false;
    } else {
        con.write_line(text);
    }
}

// What the batch has written comes in sight: on the DOS screen, or, while a program's
// output stays on the host terminal, there already as it was written.
void show_console(Machine& m) {
    if (!m.programs.handed_over()) m.display.present(m.screen);
}

// A key for the batch, waiting at most wait_ms. Behind the notice of a too small terminal
// a key does nothing unseen, and Ctrl+C there ends the program; on the host terminal, where
// a host program's output stays in sight, every key counts.
std::optional<Key> batch_key(Machine& m, int wait_ms) {
    const auto key = m.keyboard.poll(wait_ms);
    if (key && !m.programs.handed_over() && dropped_behind_notice(m.display, *key))
        return std::nullopt;
    return key;
}

// "Terminate batch job (Y/N)? ", answered with Y or N: true for Y.
bool terminate_batch_job(Machine& m, DosConsole& con) {
    con.end_line();
    con.write(kTerminateBatchJob);
    for (;;) {
        show_console(m);
        const auto answer = batch_key(m, Keyboard::kWaitForever);
        if (!answer) continue;
        if (answer->is_char('Y') || answer->is_char('y')) {
            con.write("Y\r\n");
            return true;
        }
        if (answer->is_char('N') || answer->is_char('n')) {
            con.write("N\r\n");
            return false;
        }
    }
}

// Ctrl+C typed while a batch runs.
bool break_requested(Machine& m, DosConsole& con) {
    const auto key = batch_key(m, 0);
    if (!key || !key->is_char(kCtrlC)) return false;
    return terminate_batch_job(m, con);
}

// PAUSE: one key goes on; Ctrl+C breaks in, as anywhere in a batch. True when the batch
// is to end.
bool pause(Machine& m, DosConsole& con) {
    con.write(kStrikeAKey);
    m.screen.show_cursor(true);
    show_console(m);
    std::optional<Key> key;
    while (!(key = batch_key(m, Keyboard::kWaitForever))) {
        show_console(m);  // woken with no key: the terminal's size changed
    }
    if (key->is_char(kCtrlC)) {
        con.write("^C");
        return terminate_batch_job(m, con);
    }
    con.write("\r\n");
    return false;
}

struct FoundProgram {
    enum Kind { kBatch, kHost } kind;
    std::string dos_path;        // kBatch: the batch file
    std::filesystem::path host;  // kHost: the file to run
};

// NAME.COM, NAME.EXE, NAME.BAT where the name points (the current directory for a bare
// name), then, for a bare name, the host program of that name in lower case on the PATH.
std::optional<FoundProgram> find_program(Machine& m, const DosShellState& st,
                                         std::string_view word) {
    const bool has_place = word.find_first_of("\\:") != std::string_view::npos;
    const std::size_t last_part = word.find_last_of("\\:");
    const std::string_view name =
        last_part == std::string_view::npos ? word : word.substr(last_part + 1);
    const std::size_t dot = name.find('.');
    std::vector<std::string> candidates;
    if (dot == std::string_view::npos) {
        for (const char* ext : {".COM", ".EXE", ".BAT"})
            candidates.push_back(std::string(word) + ext);
    } else {
        const std::string ext = upper_ascii(name.substr(dot));
        if (ext == ".COM" || ext == ".EXE" || ext == ".BAT") candidates.emplace_back(word);
    }
    if (!name.empty()) {
        for (const std::string& candidate : candidates) {
            const auto dos = full_path(m.disk, st, candidate);
            if (!dos || !m.disk.find_first(*dos)) continue;
            if (dos->ends_with(".BAT")) return FoundProgram{FoundProgram::kBatch, *dos, {}};
            const auto host = m.disk.host_path(*dos);
            if (host) return FoundProgram{FoundProgram::kHost, *dos, *host};
        }
    }
    if (has_place || name.empty()) return std::nullopt;
    if (auto host = m.programs.find_on_path(lower_ascii(word))) {
        return FoundProgram{FoundProgram::kHost, {}, *host};
    }
    return std::nullopt;
}

LineOutcome run_program(Machine& m, DosShellState& st, DosConsole& con, std::string_view line,
                        bool called) {
    // The command word ends at a blank or at a switch character, as DOS reads it.
    const std::size_t end = line.find_first_of(" \t/");
    const std::string_view word = line.substr(0, end);
    const std::string_view rest =
        end == std::string_view::npos ? std::string_view{} : line.substr(end);
    bool found_none = false;
    std::optional<FoundProgram> program;
    try {
        program = find_program(m, st, word);
    } catch (const DosError&) {
        found_none = true;  // a name DOS cannot even look up is not a program either
    }
    if (found_none || !program) {
        con.write_line(kBadCommand);
        return {};
    }
    if (program->kind == FoundProgram::kBatch) {
        return {called ? LineOutcome::kCall : LineOutcome::kTransfer, program->dos_path};
    }
    const auto folder = m.disk.host_path(st.current_directory());
    show_console(m);
    const LaunchResult r = m.programs.run_from_batch(ProgramLaunch{
        program->host, split_arguments(rest), folder ? *folder : std::filesystem::path("/"), {}});
    if (!r.started) {
        con.write_line(kExecFailure);
        return {};
    }
    // Ctrl+C ended the program: the keyboard's break belongs to the batch as well, and DOS
    // asks whether to go on with it.
    if (r.exit_status == kEndedByBreak && terminate_batch_job(m, con)) {
        return {LineOutcome::kBreak, {}};
    }
    return {};
}

// A batch file is held whole while it runs; one larger than this does not fit (nothing
// near it is a batch file), and nullopt tells so before anything of it is read.
constexpr std::size_t kMostBatchBytes = std::size_t{1} << 20;

std::optional<std::vector<std::string>> batch_lines(const DosFs& disk, const std::string& path) {
    const auto read = disk.read_file_within(path, kMostBatchBytes);
    if (!read) return std::nullopt;
    const std::string& text = *read;
    std::vector<std::string> lines;
    std::string current;
    bool pending = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\x1a') break;  // Ctrl-Z ends a DOS text file
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        current += c;
        pending = true;
    }
    if (pending) lines.push_back(current);
    return lines;
}

}  // namespace

DosShellState DosShellState::from_disk(const DosFs& disk) {
    DosShellState st;
    for (auto& dir : st.directories) dir = "\\";
    const std::string cwd = disk.current_directory();  // "C:\VANT"
    st.drive = upper_ascii(cwd[0]) - 'A';
    st.directories[static_cast<std::size_t>(st.drive)] = upper_ascii(cwd.substr(2));
    return st;
}

std::string DosShellState::current_directory() const {
    const std::string& dir = directories[static_cast<std::size_t>(drive)];
    return std::string(1, static_cast<char>('A' + drive)) + ":" + (dir.empty() ? "\\" : dir);
}

std::vector<std::string> split_arguments(std::string_view rest) {
    std::vector<std::string> args;
    while (true) {
        rest = skip_blanks(rest);
        if (rest.empty()) break;
        std::size_t n = 0;
        while (n < rest.size() && !is_blank(rest[n])) ++n;
        args.emplace_back(rest.substr(0, n));
        rest.remove_prefix(n);
    }
    return args;
}

LineOutcome run_line(Machine& m, DosShellState& st, DosConsole& con, std::string_view raw) {
    std::string_view line = skip_blanks(raw);
    bool quiet = false;
    while (!line.empty() && line.front() == '@') {
        quiet = true;
        line = skip_blanks(line.substr(1));
    }
    if (trim_end(line).empty() || line.front() == ':') return {};  // nothing, or a label
    if (st.echo && !quiet) {
        con.end_line();
        con.write("\r\n");
        con.write_line(expand_prompt(st) + std::string(line));
    }

    const std::string_view trimmed = trim_end(line);
    if (trimmed.size() == 2 && trimmed[1] == ':' && is_drive_letter(trimmed[0])) {
        const int drive = upper_ascii(trimmed[0]) - 'A';
        if (drive_exists(m.disk, drive)) {
            st.drive = drive;
        } else {
            con.write_line(kInvalidDrive);
        }
        return {};
    }
    constexpr std::string_view kPathEnds = " \t\\/.";
    if (starts_with_word(line, "CD", kPathEnds)) {
        change_directory(m, st, con, line.substr(2));
        return {};
    }
    if (starts_with_word(line, "CHDIR", kPathEnds)) {
        change_directory(m, st, con, line.substr(5));
        return {};
    }
    if (starts_with_word(line, "CLS", " \t")) {
        con.cls();
        m.programs.take_back();  // the cleared DOS screen, drawn again
        return {};
    }
    if (starts_with_word(line, "ECHO", " \t.")) {
        echo(st, con, line.substr(4));
        return {};
    }
    if (starts_with_word(line, "PAUSE", " \t")) {
        if (pause(m, con)) return {LineOutcome::kBreak, {}};
        return {};
    }
    if (starts_with_word(line, "REM", " \t")) return {};
    if (starts_with_word(line, "PROMPT", " \t=")) {
        const std::string_view text = skip_blanks(line.substr(6));
        st.prompt = text.empty() ? "$P$G" : std::string(text);
        return {};
    }
    if (starts_with_word(line, "VANT", " \t")) return {LineOutcome::kVant, {}};
    if (starts_with_word(line, "CALL", " \t")) {
        const std::string_view called = skip_blanks(line.substr(4));
        if (trim_end(called).empty()) return {};
        return run_program(m, st, con, called, true);
    }
    return run_program(m, st, con, line, false);
}

namespace {

// Whatever way a batch ends, the shell gets its screen back.
class TerminalTakenBackAtEnd {
  public:
    explicit TerminalTakenBackAtEnd(ProgramStarter& programs) : programs_(programs) {}
    ~TerminalTakenBackAtEnd() { programs_.take_back(); }
    TerminalTakenBackAtEnd(const TerminalTakenBackAtEnd&) = delete;
    TerminalTakenBackAtEnd& operator=(const TerminalTakenBackAtEnd&) = delete;

  private:
    ProgramStarter& programs_;
};

}  // namespace

BatchEnd run_batch(Machine& m, DosShellState& st, std::string_view batch_path) {
    const TerminalTakenBackAtEnd taken_back(m.programs);
    DosConsole con(m.screen);
    // While a program's output stays on the host terminal, the batch's own text follows it.
    con.copy_to([&m](std::string_view text) { m.programs.write_text(text); });
    struct Frame {
        std::vector<std::string> lines;
        std::size_t next = 0;
    };
    std::vector<Frame> frames;
    auto open = [&](const std::string& path) -> bool {
        if (!m.disk.find_first(path)) {
            con.end_line();
            con.write_line(kBatchFileMissing);
            return false;
        }
        auto lines = batch_lines(m.disk, path);
        if (!lines) {
            con.end_line();
            con.write_line(kInsufficientMemory);
            return false;
        }
        frames.push_back(Frame{std::move(*lines)});
        return true;
    };
    const auto first = full_path(m.disk, st, batch_path);
    if (!first || !open(*first)) return BatchEnd::kFinished;

    int lines_run = 0;
    while (!frames.empty()) {
        if (++lines_run > kLinesBeforeBreakCheck && break_requested(m, con)) {
            return BatchEnd::kFinished;
        }
        Frame& frame = frames.back();
        if (frame.next >= frame.lines.size()) {
            frames.pop_back();
            continue;
        }
        const std::string line = frame.lines[frame.next++];
        const LineOutcome out = run_line(m, st, con, line);
        switch (out.kind) {
            case LineOutcome::kNext:
                break;
            case LineOutcome::kVant:
                return BatchEnd::kVant;
            case LineOutcome::kBreak:
                return BatchEnd::kFinished;
            case LineOutcome::kTransfer:
                frames.pop_back();
                if (!open(out.batch)) return BatchEnd::kFinished;
                break;
            case LineOutcome::kCall:
                if (static_cast<int>(frames.size()) >= kMaxCallDepth) {
                    con.write_line(kInsufficientMemory);
                    break;
                }
                open(out.batch);
                break;
        }
    }
    return BatchEnd::kFinished;
}

}  // namespace vk
