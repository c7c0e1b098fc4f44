// vantorik-export --what people against the awk-and-sort pipeline a user would write for
// the same totals, alternated in one run so both see the same load.
// usage: vk_bench_export [ROUNDS]    (inputs from VK_BENCH_INPUTS)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench/measured_child.h"
#include "framework/files/setup.h"
#include "platform/dos_fs.h"

namespace fs = std::filesystem;

namespace {

using vk::bench::command;
using vk::bench::Measure;

// Gives the exporter a shell folder it can open: root stands for drive C, so the setup saved here
// belongs to C:\VANT, the folder main passes with --shell. The VANT folder must exist before the
// call, which is why main creates it first.
void write_setup(const fs::path& root) {
    vk::DriveMap drives;
    drives.set('C', root);
    vk::DosFs disk(drives, root / "VANT");
    vk::SetupRecord s;
    for (int n = 1; n <= 16; ++n) s.option(n) = " ";
    // Set after the loop, which blanks options 1 to 16 and would otherwise wipe it.
    s.option(9) = "1";
    s.system_name = "VANTORIK";
    s.shell_drive_path = "C:\\VANT";
    for (int i = 0; i < vk::kStoredActivities; ++i) {
        s.activities[static_cast<std::size_t>(i)].name = "Activity " + std::to_string(i + 1);
    }
    vk::save_setup(disk, s, vk::SetupWriter::kOptions);
}

// Takes a copy, so sorting leaves the caller's list in run order. An even count yields the upper
// middle value, not an average: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // atoi turns text that is no number into 0, which max raises to one round, so the medians
    // below always have a sample.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path inputs =
        std::getenv("VK_BENCH_INPUTS") ? std::getenv("VK_BENCH_INPUTS") : VK_BENCH_INPUTS;
    const fs::path tool = fs::path(VK_BIN_DIR) / "vantorik-export";
    if (!fs::exists(inputs / "genlog.py") || !fs::exists(inputs / "reference.sh")) {
        std::cerr << "no genlog.py and reference.sh in " << inputs << " (set VK_BENCH_INPUTS)\n";
        return 2;
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array; root is
    // read from it afterwards.
    char dir_template[] = "/tmp/vk-bench-export-XXXXXX";
    if (::mkdtemp(dir_template) == nullptr) return 2;
    const fs::path root = dir_template;
    fs::create_directories(root / "VANT");
    write_setup(root);
    const fs::path log = root / "VANT" / "VKX-L002";

    bool all_ok = true;
    for (const int pairs : {100000, 1000000}) {
        // The redirection truncates the log, so the million pairs replace the first hundred
        // thousand. Generation stays outside the timed commands.
        if (!command("python3 '" + (inputs / "genlog.py").string() + "' " + std::to_string(pairs) +
                     " 1 > '" + log.string() + "'")
                 .ok) {
            std::cerr << "genlog.py failed\n";
            return 2;
        }
        const std::string exporting = "'" + tool.string() + "' --shell '" +
                                      (root / "VANT").string() + "' --what people > /dev/null 2>&1";
        const std::string reference =
            "'" + (inputs / "reference.sh").string() + "' '" + log.string() + "' > /dev/null";
        std::vector<double> ours, theirs;
        long our_peak = 0, their_peak = 0;
        for (int i = 0; i < rounds; ++i) {
            // Alternately, each starting every other round, so neither always runs second.
            const bool ours_first = i % 2 == 0;
            // a is the exporter and b the reference in either order, so the lists below never mix
            // them.
            Measure a, b;
            if (ours_first) {
                a = command(exporting);
                b = command(reference);
            } else {
                b = command(reference);
                a = command(exporting);
            }
            // A failed run still enters the figures; the flag only turns the final exit status to
            // 1.
            all_ok = all_ok && a.ok && b.ok;
            ours.push_back(a.seconds);
            theirs.push_back(b.seconds);
            our_peak = std::max(our_peak, a.peak_kb);
            their_peak = std::max(their_peak, b.peak_kb);
        }
        // Times are medians but memory is the highest peak of any round. Medians of 0.25 s and 1 s
        // print a ratio of 0.250; the goal is only printed and does not affect the exit status.
        std::printf(
            "%8d pairs (%5.1f MB) | export people %8.1f ms %6.1f MB | reference.sh %8.1f ms "
            "%6.1f MB | ratio %.3f (goal <= 0.3)\n",
            pairs, static_cast<double>(fs::file_size(log)) / 1e6, median(ours) * 1000,
            static_cast<double>(our_peak) / 1024, median(theirs) * 1000,
            static_cast<double>(their_peak) / 1024, median(ours) / median(theirs));
    }
    std::error_code ec;
    // With an error code, a failed clean-up does not throw and the benchmark's own result still
    // decides the exit status.
    fs::remove_all(root, ec);
    if (!all_ok) std::printf("a run failed\n");
    return all_ok ? 0 : 1;
}
