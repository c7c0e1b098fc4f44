// Program start and program switch of the real programs on a pseudo-terminal, side by
// side with a minimal ncurses program measured in the same run: from starting a program
// to its full first frame (the status line has arrived), and the round trip from the
// utilities to the options and back (a key, the other program's frame, a key, the first
// program's frame again) against two minimal programs that start each other. Prints the
// medians and their ratios, and whether the host's screen came back between two
// programs (the terminal leaving its alternate screen).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/sample_setup.h"
#include "framework/setup.h"
#include "platform/dos_fs.h"
#include "platform/host/device_modules.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;
constexpr std::string_view kFrameEnd = "Activity Code";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

struct Session {
    int master = -1;
    pid_t child = -1;
    std::string seen;
};

Session start(const fs::path& exe, const fs::path& folder, const std::vector<std::string>& env) {
    Session s;
    s.master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(s.master);
    unlockpt(s.master);
    const std::string slave_name = ptsname(s.master);
    std::vector<std::string> env_copy = env;
    std::vector<char*> envp;
    for (auto& e : env_copy) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = exe.string();
    s.child = fork();
    if (s.child == 0) {
        setsid();
        const int slave = open(slave_name.c_str(), O_RDWR);
        ioctl(slave, TIOCSCTTY, 0);
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ioctl(slave, TIOCSWINSZ, &ws);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (chdir(folder.c_str()) != 0) _exit(126);
        char* const argv[] = {path.data(), nullptr};
        execve(path.c_str(), argv, envp.data());
        _exit(127);
    }
    return s;
}

// Reads until `text` has arrived after position `from` of what was seen.
bool wait_for(Session& s, std::string_view text, std::size_t from) {
    char buf[8192];
    while (s.seen.find(text, from) == std::string::npos) {
        pollfd p{s.master, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) return false;
        const ssize_t n = read(s.master, buf, sizeof buf);
        if (n <= 0) return false;
        s.seen.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

void send(Session& s, std::string_view bytes) {
    if (write(s.master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror("write");
    }
}

void stop(Session& s) {
    kill(s.child, SIGKILL);
    waitpid(s.child, nullptr, 0);
    close(s.master);
}

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Program {
    fs::path exe;
    fs::path folder;
    std::vector<std::string> env;
};

// Start to the first full frame, in seconds; negative when no frame came.
double start_to_frame(const Program& p) {
    const auto t = Clock::now();
    Session s = start(p.exe, p.folder, p.env);
    const bool ok = wait_for(s, kFrameEnd, 0);
    const double elapsed = seconds_since(t);
    stop(s);
    return ok ? elapsed : -1;
}

struct RoundTrip {
    double seconds = -1;
    bool host_screen_shown = false;
};

RoundTrip round_trip(const Program& p, std::string_view there, std::string_view back) {
    RoundTrip r;
    Session s = start(p.exe, p.folder, p.env);
    if (!wait_for(s, kFrameEnd, 0)) {
        stop(s);
        return r;
    }
    const std::size_t mark = s.seen.size();
    const auto t = Clock::now();
    send(s, there);
    const bool ok_there = wait_for(s, kFrameEnd, mark);
    const std::size_t mark2 = s.seen.size();
    send(s, back);
    const bool ok_back = ok_there && wait_for(s, kFrameEnd, mark2);
    if (ok_back) r.seconds = seconds_since(t);
    r.host_screen_shown = s.seen.find(kLeaveAlternateScreen, mark) != std::string::npos;
    stop(s);
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

using vk::bench::sample_setup;

void report(const char* what, double baseline, double shell) {
    std::printf("%-44s baseline %7.2f ms  shell %7.2f ms  ratio %5.2f  (goal 1.30)\n", what,
                baseline * 1000, shell * 1000, baseline > 0 ? shell / baseline : 0.0);
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("vk-switch-" + std::to_string(getpid()));
    const fs::path vant = root / "C" / "VANT";
    fs::create_directories(vant);
    for (const char* file : {"VK5-B000.EXE", "VK5-B002.EXE", "VK5-B006.EXE", "VK5-B010.EXE",
                             vk::kPdfPrinterModule, vk::kAudioSpeakerModule}) {
        fs::copy_file(fs::path(VK_BIN_DIR) / file, vant / file,
                      fs::copy_options::overwrite_existing);
    }
    {
        vk::DriveMap drives;
        drives.set('C', root / "C");
        vk::DosFs disk(drives, vant);
        vk::SetupRecord setup = sample_setup();
        vk::save_setup(disk, setup, vk::SetupWriter::kOptions);
    }
    const std::vector<std::string> common = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                             "VANTORIK_SOUND=off",
                                             "VANTORIK_DRIVE_C=" + (root / "C").string()};
    const Program baseline{
        VK_BASELINE, vant, {common[0], common[1], std::string("VK_BASELINE_NEXT=") + VK_BASELINE}};
    const Program main_menu{vant / "VK5-B000.EXE", vant, common};
    const Program utilities{vant / "VK5-B010.EXE", vant, common};

    std::vector<double> base_start, shell_start, base_trip, shell_trip;
    bool host_screen_shown = false;
    for (int i = 0; i < kRuns; ++i) {
        base_start.push_back(start_to_frame(baseline));
        shell_start.push_back(start_to_frame(main_menu));
        base_trip.push_back(round_trip(baseline, "x", "x").seconds);
        const RoundTrip t = round_trip(utilities, "2", "\x1b[19~");  // item 2, then F8
        shell_trip.push_back(t.seconds);
        host_screen_shown = host_screen_shown || t.host_screen_shown;
    }
    fs::remove_all(root);
    for (const auto* v : {&base_start, &shell_start, &base_trip, &shell_trip}) {
        if (std::any_of(v->begin(), v->end(), [](double d) { return d < 0; })) {
            std::printf("a program drew no frame: no figures\n");
            return 1;
        }
    }
    std::printf("medians of %d runs on a pseudo-terminal of 80 x 25\n", kRuns);
    report("start to first frame (main menu)", median(base_start), median(shell_start));
    report("switch utilities -> options -> utilities", median(base_trip), median(shell_trip));
    std::printf("host screen shown between two programs: %s\n", host_screen_shown ? "yes" : "no");
    return 0;
}
