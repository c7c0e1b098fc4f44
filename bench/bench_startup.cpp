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
#include <vector>

#include "activitylog/program.h"
#include "bench/pty_session.h"
#include "bench/sample_setup.h"
#include "framework/files/setup.h"
#include "mainmenu/program.h"
#include "options/program.h"
#include "platform/headless.h"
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

// A real process on a pseudo-terminal of 80 x 25, timed until its status line arrives,
// each start paired with one of a minimal C curses program (the baseline) just before it:
// the counters give the baseline's time and the ratio.
void BM_ProcessStartToFirstFrame(benchmark::State& state, const char* program) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vk-bench-" + std::to_string(getpid()));
    const fs::path vant = vk::bench::install_sample_shell(root, VK_BIN_DIR);
    const std::vector<std::string> terminal = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    const vk::bench::Program baseline{VK_BASELINE, vant, terminal};
    const vk::bench::Program shell{vant / program,
                                   vant,
                                   {terminal[0], terminal[1], "VANTORIK_SOUND=off",
                                    "VANTORIK_DRIVE_C=" + (root / "C").string()}};
    // Seconds to the first frame; negative when none came.
    auto first_frame = [](const vk::bench::Program& p, std::size_t* bytes) {
        vk::bench::PtySession s(p);
        if (!s.wait_for("Activity Code", 0)) return -1.0;
        const double t = vk::bench::seconds_since(s.started());
        if (bytes != nullptr) *bytes = s.seen().size();
        return t;
    };
    double baseline_total = 0, shell_total = 0;
    std::size_t frame_bytes = 0;
    for (auto _ : state) {
        const double b = first_frame(baseline, nullptr);
        const double p = first_frame(shell, &frame_bytes);
        if (b < 0 || p < 0) {
            state.SkipWithError("a program drew no frame");
            break;
        }
        state.SetIterationTime(p);
        baseline_total += b;
        shell_total += p;
    }
    fs::remove_all(root);
    const auto runs = static_cast<double>(state.iterations());
    if (runs > 0 && baseline_total > 0) {
        state.counters["baseline_ms"] = baseline_total * 1000 / runs;
        state.counters["ratio"] = shell_total / baseline_total;
        state.counters["first_frame_bytes"] = static_cast<double>(frame_bytes);
    }
}
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, main_menu, "VK5-B000.EXE")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, options, "VK5-B002.EXE")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, activity_log, "VK5-B006.EXE")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, utilities, "VK5-B010.EXE")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
