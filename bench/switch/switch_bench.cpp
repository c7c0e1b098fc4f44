// The terminal programs against a minimal curses program written in C, on a
// pseudo-terminal of 80 x 25, each measurement paired with the baseline's in the same run
// (one after the other, run by run): start to the full first frame of each program, the
// switch from the utilities to the options and back, the time from a key to its echo in
// a form field over 400 keys and the bytes sent per key, the wake-ups and CPU time of a
// program idle at its menu, and the peak memory. Prints the medians and their ratios
// against the goals, and whether the host's screen came back between two programs (the
// terminal leaving its alternate screen).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/pty_session.h"
#include "bench/sample_setup.h"
#include "harness/virtual_terminal.h"

namespace {

namespace fs = std::filesystem;
using vk::bench::BenchClock;
using vk::bench::median;
using vk::bench::Program;
using vk::bench::PtySession;
using vk::bench::seconds_since;

constexpr int kRuns = 15;
constexpr int kIdleRuns = 3;
constexpr int kIdleMs = 2000;
constexpr int kEchoKeys = 400;
constexpr int kEchoRuns = 5;
constexpr std::string_view kFrameEnd = "Activity Code";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
// The form field typed into: row 21 from column 46, fourteen characters (the options
// program's default identification; the baseline's field stands at the same place).
constexpr int kFieldRow = 20, kFieldCol = 45, kFieldWidth = 14;

struct Start {
    double seconds = -1;  // to the first full frame; negative when no frame came
    double cpu_ms = 0;    // on a CPU by then, from the fork
    double faults = 0;    // page faults by then
};

Start start_to_frame(const Program& p) {
    Start r;
    PtySession s(p);
    if (!s.wait_for(kFrameEnd, 0)) return r;
    r.seconds = seconds_since(s.started());
    r.cpu_ms = static_cast<double>(s.cpu_ns()) / 1e6;
    r.faults = static_cast<double>(s.minor_faults());
    return r;
}

struct RoundTrip {
    double seconds = -1;
    bool host_screen_shown = false;
};

RoundTrip round_trip(const Program& p, std::string_view there, std::string_view back) {
    RoundTrip r;
    PtySession s(p);
    if (!s.wait_for(kFrameEnd, 0)) return r;
    const std::size_t mark = s.seen().size();
    const auto t = BenchClock::now();
    s.send(there);
    const bool ok_there = s.wait_for(kFrameEnd, mark);
    const std::size_t mark2 = s.seen().size();
    s.send(back);
    const bool ok_back = ok_there && s.wait_for(kFrameEnd, mark2);
    if (ok_back) r.seconds = seconds_since(t);
    r.host_screen_shown = s.seen().find(kLeaveAlternateScreen, mark) != std::string::npos;
    return r;
}

struct Echo {
    std::vector<double> seconds;  // from each key to its echo
    double bytes_per_key = 0;
    double peak_kb = 0;
};

// A program with a form field to type into: the keys in to_field lead there.
class Typist {
  public:
    Typist(const Program& p, const std::vector<std::string>& to_field)
        : session_(p), term_(25, 80) {
        session_.on_output([this](std::string_view bytes) { term_.feed(bytes); });
        ready_ = session_.wait_for(kFrameEnd, 0);
        for (const std::string& key : to_field) {
            session_.send(key);
            session_.read_for_ms(150);
        }
        before_ = session_.seen().size();
    }
    bool ready() const { return ready_; }

    // Types the i-th letter and waits until the field shows it; false when it never does.
    bool type(int i) {
        const char letter = static_cast<char>('A' + i % 2);
        const int col = kFieldCol + std::min(i, kFieldWidth - 1);
        const auto t = BenchClock::now();
        session_.send(std::string(1, letter));
        const bool shown = session_.read_until([&](const std::string&) {
            return term_.at(kFieldRow, col).ch == static_cast<char32_t>(letter);
        });
        echo_.seconds.push_back(seconds_since(t));
        return shown;
    }
    Echo finish() {
        session_.read_for_ms(50);
        echo_.bytes_per_key =
            static_cast<double>(session_.seen().size() - before_) / static_cast<double>(kEchoKeys);
        echo_.peak_kb = static_cast<double>(session_.status_value("VmHWM:"));
        return echo_;
    }

  private:
    PtySession session_;
    vk::harness::VirtualTerminal term_;
    bool ready_ = false;
    std::size_t before_ = 0;
    Echo echo_;
};

// The baseline and the program side by side, a key to one, then a key to the other, so
// that both meet the same load of the machine.
bool key_echo(const Program& baseline, const Program& program,
              const std::vector<std::string>& to_field, Echo& base, Echo& shell) {
    Typist b(baseline, {});
    Typist p(program, to_field);
    if (!b.ready() || !p.ready()) return false;
    for (int i = 0; i < kEchoKeys; ++i) {
        if (!b.type(i) || !p.type(i)) return false;
    }
    base = b.finish();
    shell = p.finish();
    return true;
}

struct Idle {
    double wakes_per_second = -1;
    double cpu_ms_per_second = 0;
    double peak_kb = 0;
};

// A program left alone at its first screen: how often it wakes up and how much CPU it
// takes (the wake-ups are its voluntary context switches).
Idle idle_at_menu(const Program& p) {
    Idle r;
    PtySession s(p);
    if (!s.wait_for(kFrameEnd, 0)) return r;
    s.read_for_ms(200);
    const long switches = s.status_value("voluntary_ctxt_switches:");
    const long long cpu = s.cpu_ns();
    s.read_for_ms(kIdleMs);
    const double seconds = kIdleMs / 1000.0;
    r.wakes_per_second =
        static_cast<double>(s.status_value("voluntary_ctxt_switches:") - switches) / seconds;
    r.cpu_ms_per_second = static_cast<double>(s.cpu_ns() - cpu) / 1e6 / seconds;
    r.peak_kb = static_cast<double>(s.status_value("VmHWM:"));
    return r;
}

void report(const char* what, double baseline, double programs, const char* unit, double scale,
            const char* goal) {
    const double ratio = baseline > 0 ? programs / baseline : 0.0;
    std::printf("%-46s %9.3f %-3s %9.3f %-3s  ratio %5.2f  goal %s\n", what, baseline * scale, unit,
                programs * scale, unit, ratio, goal);
}

bool any_failed(const std::vector<double>& v) {
    return std::any_of(v.begin(), v.end(), [](double d) { return d < 0; });
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("vk-switch-" + std::to_string(getpid()));
    const fs::path vant = vk::bench::install_sample_shell(root, VK_BIN_DIR);
    const std::vector<std::string> common = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                             "VANTORIK_SOUND=off",
                                             "VANTORIK_DRIVE_C=" + (root / "C").string()};
    const Program baseline{VK_BASELINE, vant, {common[0], common[1]}};
    const Program baseline_chain{
        VK_BASELINE, vant, {common[0], common[1], std::string("VK_BASELINE_NEXT=") + VK_BASELINE}};
    struct Started {
        const char* what;
        const char* exe;
        std::vector<double> base, shell, base_cpu, shell_cpu, base_faults, shell_faults;
    };
    std::vector<Started> starts = {
        {"start to first frame, main menu (VK5-B000)", "VK5-B000.EXE", {}, {}, {}, {}, {}, {}},
        {"start to first frame, options (VK5-B002)", "VK5-B002.EXE", {}, {}, {}, {}, {}, {}},
        {"start to first frame, activity log (VK5-B006)", "VK5-B006.EXE", {}, {}, {}, {}, {}, {}},
        {"start to first frame, utilities (VK5-B010)", "VK5-B010.EXE", {}, {}, {}, {}, {}, {}},
    };
    auto program = [&](const char* exe) { return Program{vant / exe, vant, common}; };
    // Screen 1 of the options, then down to its tenth field, a text field.
    std::vector<std::string> to_field = {"1"};
    for (int i = 0; i < 9; ++i) to_field.push_back("\x1b[B");

    std::vector<double> base_trip, shell_trip, base_echo, shell_echo, base_bytes, shell_bytes,
        base_peak, shell_peak, base_wakes, shell_wakes, base_cpu, shell_cpu;
    bool host_screen_shown = false;
    for (int i = 0; i < kRuns; ++i) {
        for (Started& s : starts) {
            const Start b = start_to_frame(baseline);
            const Start p = start_to_frame(program(s.exe));
            s.base.push_back(b.seconds);
            s.shell.push_back(p.seconds);
            s.base_cpu.push_back(b.cpu_ms);
            s.shell_cpu.push_back(p.cpu_ms);
            s.base_faults.push_back(b.faults);
            s.shell_faults.push_back(p.faults);
        }
        base_trip.push_back(round_trip(baseline_chain, "x", "x").seconds);
        const RoundTrip t = round_trip(program("VK5-B010.EXE"), "2", "\x1b[19~");  // item 2, F8
        shell_trip.push_back(t.seconds);
        host_screen_shown = host_screen_shown || t.host_screen_shown;
        if (i < kEchoRuns) {
            Echo b, p;
            if (!key_echo(baseline, program("VK5-B002.EXE"), to_field, b, p)) {
                std::printf("a program showed no key: no figures\n");
                return 1;
            }
            base_echo.insert(base_echo.end(), b.seconds.begin(), b.seconds.end());
            shell_echo.insert(shell_echo.end(), p.seconds.begin(), p.seconds.end());
            base_bytes.push_back(b.bytes_per_key);
            shell_bytes.push_back(p.bytes_per_key);
            base_peak.push_back(b.peak_kb);
            shell_peak.push_back(p.peak_kb);
        }
        if (i < kIdleRuns) {
            const Idle b = idle_at_menu(baseline);
            const Idle p = idle_at_menu(program("VK5-B000.EXE"));
            base_wakes.push_back(b.wakes_per_second);
            shell_wakes.push_back(p.wakes_per_second);
            base_cpu.push_back(b.cpu_ms_per_second);
            shell_cpu.push_back(p.cpu_ms_per_second);
            base_peak.push_back(b.peak_kb);
            shell_peak.push_back(p.peak_kb);
        }
    }
    fs::remove_all(root);
    bool failed = any_failed(base_trip) || any_failed(shell_trip) || any_failed(base_echo) ||
                  any_failed(shell_echo) || any_failed(base_wakes) || any_failed(shell_wakes);
    for (const Started& s : starts) failed = failed || any_failed(s.base) || any_failed(s.shell);
    if (failed) {
        std::printf("a program drew no frame or showed no key: no figures\n");
        return 1;
    }
    std::printf(
        "medians on a pseudo-terminal of 80 x 25, each paired with a minimal C curses\n"
        "program in the same run (%d runs; key echo %d runs of %d keys, a key to each in "
        "turn; idle %d runs of %d s)\n",
        kRuns, kEchoRuns, kEchoKeys, kIdleRuns, kIdleMs / 1000);
    std::printf("%-46s %13s %13s\n", "", "baseline", "programs");
    for (const Started& s : starts) {
        report(s.what, median(s.base), median(s.shell), "ms", 1000, "<= 1.15");
    }
    // Where a start's time goes, for the main menu: CPU from the fork to the frame, and
    // the page faults by then.
    report("  CPU to first frame, main menu", median(starts[0].base_cpu),
           median(starts[0].shell_cpu), "ms", 1, "-");
    report("  page faults to first frame, main menu", median(starts[0].base_faults),
           median(starts[0].shell_faults), "", 1, "-");
    report("switch utilities -> options -> utilities", median(base_trip), median(shell_trip), "ms",
           1000, "<= 1.20");
    report("key to echo in a form field (options)", median(base_echo), median(shell_echo), "us",
           1e6, "<= 1.05");
    report("bytes to the terminal per key", median(base_bytes), median(shell_bytes), "B", 1,
           "keep");
    report("wake-ups a second, idle at the main menu", median(base_wakes), median(shell_wakes), "",
           1, "none");
    report("CPU a second, idle at the main menu", median(base_cpu), median(shell_cpu), "ms", 1,
           "none");
    report("peak memory (VmHWM)", median(base_peak) / 1024, median(shell_peak) / 1024, "MB", 1,
           "<= 1.30");
    std::printf("host screen shown between two programs: %s\n", host_screen_shown ? "yes" : "no");
    return 0;
}
