// Start-up speed: from starting a program to its first screen, measured in process
// against the headless PC, and as a real process on a pseudo-terminal (exec, terminal
// set-up, setup file read, first frame written), which is what a program switch costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "activitylog/program.h"
#include "bench/sample_setup.h"
#include "framework/setup.h"
#include "mainmenu/program.h"
#include "options/program.h"
#include "platform/headless.h"
#include "platform/host/device_modules.h"
#include "utilities/program.h"

namespace {

using vk::bench::sample_setup;

template <class Program>
void start_in_process(benchmark::State& state, Program program) {
    vk::HeadlessMachine pc;
    vk::SetupRecord setup = sample_setup();
    vk::save_setup(pc.disk, setup, vk::SetupWriter::kOptions);
    for (auto _ : state) {
        // The program runs until it waits for its first key: its menu is drawn by then.
        try {
            program(pc.machine());
        } catch (const vk::ScriptExhausted&) {
        }
        benchmark::DoNotOptimize(pc.screen.cells());
    }
}

void BM_StartToFirstScreen_Utilities(benchmark::State& s) {
    start_in_process(s, vk::utilities::run_utilities);
}
void BM_StartToFirstScreen_Options(benchmark::State& s) {
    start_in_process(s, vk::options::run_options);
}
void BM_StartToFirstScreen_ActivityLog(benchmark::State& s) {
    start_in_process(s, vk::activitylog::run_activity_log);
}
void BM_StartToFirstScreen_MainMenu(benchmark::State& s) {
    start_in_process(s, vk::mainmenu::run_main_menu);
}
BENCHMARK(BM_StartToFirstScreen_Utilities)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartToFirstScreen_Options)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartToFirstScreen_ActivityLog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartToFirstScreen_MainMenu)->Unit(benchmark::kMicrosecond);

// A real process on a pseudo-terminal of 80 x 25, timed until its status line arrives.
void BM_ProcessStartToFirstFrame(benchmark::State& state, const char* program) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vk-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "C" / "VANT");
    for (const char* file : {"VK5-B000.EXE", "VK5-B002.EXE", "VK5-B006.EXE", "VK5-B010.EXE",
                             vk::kPdfPrinterModule, vk::kAudioSpeakerModule}) {
        fs::copy_file(fs::path(VK_BIN_DIR) / file, root / "C" / "VANT" / file,
                      fs::copy_options::overwrite_existing);
    }
    {
        vk::DriveMap drives;
        drives.set('C', root / "C");
        vk::DosFs disk(drives, root / "C" / "VANT");
        vk::SetupRecord setup = sample_setup();
        vk::save_setup(disk, setup, vk::SetupWriter::kOptions);
    }
    const std::string exe = (root / "C" / "VANT" / program).string();
    const std::string drive = "VANTORIK_DRIVE_C=" + (root / "C").string();
    for (auto _ : state) {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        const std::string slave_name = ptsname(master);
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            setsid();
            const int slave = open(slave_name.c_str(), O_RDWR);
            ioctl(slave, TIOCSCTTY, 0);
            ioctl(slave, TIOCSWINSZ, &ws);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            if (chdir((root / "C" / "VANT").c_str()) != 0) _exit(126);
            char* const argv[] = {const_cast<char*>(exe.c_str()), nullptr};
            char* const envp[] = {
                const_cast<char*>("TERM=xterm-256color"), const_cast<char*>("LANG=C.UTF-8"),
                const_cast<char*>("VANTORIK_SOUND=off"), const_cast<char*>(drive.c_str()), nullptr};
            execve(exe.c_str(), argv, envp);
            _exit(127);
        }
        std::string seen;
        char buf[4096];
        bool found = false;
        while (!found) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) break;
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, static_cast<std::size_t>(n));
            found = seen.find("Activity Code") != std::string::npos;
        }
        const auto elapsed = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(master);
        if (!found) {
            state.SkipWithError("the program drew no frame");
            break;
        }
        state.counters["first_frame_bytes"] = static_cast<double>(seen.size());
    }
    fs::remove_all(root);
}
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, activity_log, "VK5-B006.EXE")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, utilities, "VK5-B010.EXE")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
