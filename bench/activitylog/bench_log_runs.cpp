// Activity log runs on generated logs of 10^4, 10^5 and 10^6 pairs (and a larger size given
// as an argument): a usage report with all three reports to a printer file, the same as a
// usage/billing report priced by a full rate table, the name summary alone, and a delete run
// of half the range, each as a child process of its own (so its peak memory is its own).
// Each case runs paired with its baseline in the same run, the two in turns (which one goes
// first alternates), at least five times: the usage report with the awk-and-sort pipeline a
// user would write for the same totals, the name summary with `wc -l`, the usage/billing
// report with the usage report. Medians with their minimum and maximum are printed.
//
// usage: vk_bench_log_runs [LARGEST_PAIRS [REPETITIONS]]   (default 1000000 and 5; 10^4 and
//        10^5 always). The generator and the reference come from VK_BENCH_INPUTS (default:
//        the shared bench folder beside the repository).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "activitylog/program.h"
#include "bench/measured_child.h"
#include "framework/files/rate_table.h"
#include "framework/files/setup.h"
#include "framework/setup_options.h"
#include "platform/dos_fs.h"
#include "platform/headless.h"
#include "platform/host/host_printer.h"
#include "platform/text_screen.h"

namespace fs = std::filesystem;

namespace {

using vk::bench::command;
using vk::bench::in_child;
using vk::bench::Measure;

// A terminal that takes the screen and shows nothing: the headless double keeps every
// screen it is sent, which is a test's business, not a run's.
class BenchDisplay final : public vk::Display {
  public:
    void present(const vk::TextScreen&) override {}
};

vk::SetupRecord bench_setup() {
    vk::SetupRecord s;
    const char* options[] = {"7", "1", "1 ", "0",  "3", "N ", "Y", "N", "1", "              ",
                             "N", "N", " ",  "0 ", " ", " "};
    for (int n = 1; n <= 16; ++n) s.option(n) = options[n - 1];
    s.system_name = "VANTORIK";
    s.shell_drive_path = "C:\\VANT";
    s.program_path = "C:\\VANT\\";
    s.program_path_bare = "C:\\VANT";
    for (int i = 0; i < vk::kStoredActivities; ++i) {
        s.activities[static_cast<std::size_t>(i)].name = "Activity " + std::to_string(i + 1);
    }
    return s;
}

// The whole program on a machine of its own: drive C in `root`, the printer a file.
int run_program(const fs::path& root, const fs::path& printer_file,
                const std::function<void(vk::ScriptedKeyboard&)>& script) {
    vk::DriveMap drives;
    drives.set('C', root);
    vk::DosFs disk(drives, root / "VANT");
    vk::TextScreen screen;
    vk::FakeClock clock(vk::DateTime{2026, 12, 20, 9, 0, 0, 0});
    vk::ScriptedKeyboard keys(clock);
    vk::RecordingSpeaker speaker;
    BenchDisplay display;
    vk::HostPrinter printer(printer_file.string(), std::nullopt, &clock);
    vk::Machine machine{screen, display, keys, clock, speaker, printer, disk, vk::Bios::colour()};
    script(keys);
    try {
        vk::activitylog::run_activity_log(machine);
    } catch (const vk::ScriptExhausted&) {
        // The run is over and the program waits for its next key.
    }
    const std::string message = screen.text_at(21, 2, 41);
    if (message.find("Interrupted") != std::string::npos ||
        message.find("Error") != std::string::npos) {
        std::cerr << "run ended with:" << message << "\n";
        return 1;
    }
    return 0;
}

// A full rate table of 100 rows: rates for most codes (some twice, the first one counting),
// filter rows, and the two wildcards last, so that every lookup runs the whole table.
std::string full_rate_table() {
    std::string text;
    int rows = 0;
    auto add = [&](const std::string& code, const std::string& filter, int rate) {
        const std::string r =
            vk::rate_row(code, filter, std::to_string(rate) + "." + std::to_string(rate % 1000));
        text += "\"" + r + "\"\r\n";
        ++rows;
    };
    for (int d = 0; d < 22 && rows < 88; ++d) {
        for (int s = 0; s < 4 && rows < 88; ++s) {
            add(std::string{static_cast<char>('A' + d), static_cast<char>('0' + s)}, "",
                10 + d * 4 + s);
        }
    }
    const char* filters[] = {"SMITH",  "JONES",  "BROWN", "MILLER", "DAVIS",
                             "GARCIA", "WILSON", "MOORE", "TAYLOR", "ANDERSON"};
    for (const char* f : filters) add("", f, 40);
    add("**", "", 5);
    add("", std::string(14, '*'), 20);
    return text;
}

void report_keys(vk::ScriptedKeyboard& k, const std::string& answers, const char* item = "3") {
    k.type(item).extended(vk::scan::kDown).extended(vk::scan::kDown);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        k.type(answers.substr(i, 1));
        if (i + 1 < answers.size()) k.extended(vk::scan::kDown);
    }
    k.press(vk::Key::character(vk::ascii::kEnter));
}

void delete_keys(vk::ScriptedKeyboard& k) {
    // Through the end of 2049: the lines of the first half of every century of the log.
    k.type("2").extended(vk::scan::kDown).type("1231").type("49");
    k.press(vk::Key::character(vk::ascii::kEnter)).type("Y");
}

// The repetitions of one case.
struct Series {
    std::vector<Measure> runs;

    void add(const Measure& m) { runs.push_back(m); }
    std::vector<double> sorted_seconds() const {
        std::vector<double> v;
        for (const Measure& m : runs) v.push_back(m.seconds);
        std::sort(v.begin(), v.end());
        return v;
    }
    double median() const {
        const std::vector<double> v = sorted_seconds();
        if (v.empty()) return 0;
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double min() const { return runs.empty() ? 0 : sorted_seconds().front(); }
    double max() const { return runs.empty() ? 0 : sorted_seconds().back(); }
    double peak_mb() const {
        long kb = 0;
        for (const Measure& m : runs) kb = std::max(kb, m.peak_kb);
        return static_cast<double>(kb) / 1024;
    }
    bool ok() const {
        return std::all_of(runs.begin(), runs.end(), [](const Measure& m) { return m.ok; });
    }
};

struct Row {
    long pairs;
    Series full, reference, names, wc, billing, usage, del;
};

// Runs a case and its baseline one after the other, the baseline first on odd turns.
void paired(int turn, Series& a, const std::function<Measure()>& run_a, Series& b,
            const std::function<Measure()>& run_b) {
    if (turn % 2 == 0) {
        a.add(run_a());
        b.add(run_b());
    } else {
        b.add(run_b());
        a.add(run_a());
    }
}

std::string timing(const Series& s) {
    char text[96];
    std::snprintf(text, sizeof text, "%9.1f ms (%.1f-%.1f)", s.median() * 1000, s.min() * 1000,
                  s.max() * 1000);
    return text;
}

const char* verdict(bool holds) {
    return holds ? "holds" : "SHORT";
}

void print_row(const Row& r) {
    const double full_ratio = r.full.median() / r.reference.median();
    const double names_ratio = r.names.median() / r.wc.median();
    const double billing_ratio = r.billing.median() / r.usage.median();
    constexpr double kMemoryGoalMb = 64;
    std::printf("%ld pairs, %zu repetitions, median (min-max):\n", r.pairs, r.full.runs.size());
    std::printf("  usage report, all three     %s  peak %6.1f MB\n", timing(r.full).c_str(),
                r.full.peak_mb());
    std::printf("  reference.sh                %s  peak %6.1f MB\n", timing(r.reference).c_str(),
                r.reference.peak_mb());
    std::printf("  name summary alone          %s  peak %6.1f MB\n", timing(r.names).c_str(),
                r.names.peak_mb());
    std::printf("  wc -l                       %s\n", timing(r.wc).c_str());
    std::printf("  usage/billing, all three    %s  peak %6.1f MB\n", timing(r.billing).c_str(),
                r.billing.peak_mb());
    std::printf("  usage report (its pair)     %s  peak %6.1f MB\n", timing(r.usage).c_str(),
                r.usage.peak_mb());
    std::printf("  delete run, half the range  %s  peak %6.1f MB\n", timing(r.del).c_str(),
                r.del.peak_mb());
    std::printf("  full run / reference.sh     %6.3f  (goal <= 0.1: %s)\n", full_ratio,
                verdict(full_ratio <= 0.1));
    std::printf("  name summary / wc -l        %6.2f  (goal <= 5: %s)\n", names_ratio,
                verdict(names_ratio <= 5));
    std::printf("  usage-billing / usage       %6.3f  (goal <= 1.1: %s)\n", billing_ratio,
                verdict(billing_ratio <= 1.1));
    const double peak = std::max({r.full.peak_mb(), r.names.peak_mb(), r.billing.peak_mb(),
                                  r.usage.peak_mb(), r.del.peak_mb()});
    std::printf("  peak memory of the runs     %6.1f MB  (goal <= %.0f MB: %s)\n", peak,
                kMemoryGoalMb, verdict(peak <= kMemoryGoalMb));
    std::printf("  full run per pair           %6.0f ns%s\n",
                r.full.median() * 1e9 / static_cast<double>(r.pairs),
                r.full.ok() && r.billing.ok() && r.names.ok() && r.del.ok() && r.usage.ok() &&
                        r.reference.ok()
                    ? ""
                    : "  (A RUN FAILED)");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int repetitions = std::max(argc > 2 ? std::atoi(argv[2]) : 5, 5);
    const char* inputs_env = std::getenv("VK_BENCH_INPUTS");
    const fs::path inputs =
        inputs_env != nullptr ? fs::path(inputs_env) : fs::path(VK_BENCH_INPUTS);
    if (!fs::exists(inputs / "genlog.py") || !fs::exists(inputs / "reference.sh")) {
        std::cerr << "no genlog.py and reference.sh in " << inputs << " (set VK_BENCH_INPUTS)\n";
        return 2;
    }
    std::vector<long> sizes = {10000, 100000};
    if (largest > 100000) sizes.push_back(1000000);
    if (largest > 1000000) sizes.push_back(largest);
    if (largest < 100000) sizes = {largest};

    const fs::path base =
        fs::temp_directory_path() / ("vk-bench-log-" + std::to_string(::getpid()));
    std::vector<Row> rows;
    for (const long pairs : sizes) {
        const fs::path root = base / std::to_string(pairs);
        const fs::path vant = root / "VANT";
        fs::create_directories(vant);
        {
            vk::DriveMap drives;
            drives.set('C', root);
            vk::DosFs disk(drives, vant);
            vk::SetupRecord setup = bench_setup();
            vk::save_setup(disk, setup, vk::SetupWriter::kOptions);
            disk.rewrite_file(vk::kRateTableFile, full_rate_table(), vk::FileAccess::kOwnerOnly);
        }
        const fs::path log = vant / "VKX-L002";
        const fs::path master = root / "log.master";
        std::cerr << "generating " << pairs << " pairs...\n";
        if (!command("python3 '" + (inputs / "genlog.py").string() + "' " + std::to_string(pairs) +
                     " 1 > '" + master.string() + "'")
                 .ok) {
            std::cerr << "genlog.py failed\n";
            return 2;
        }
        fs::copy_file(master, log, fs::copy_options::overwrite_existing);
        const fs::path printer = root / "LPT1.TXT";
        // A report run to the printer file, which is removed after it (the printer appends).
        auto report = [&](const std::string& answers, const char* item) {
            return [&, answers, item] {
                const Measure m = in_child([&] {
                    return run_program(root, printer,
                                       [&](auto& k) { report_keys(k, answers, item); });
                });
                fs::remove(printer);
                return m;
            };
        };
        const std::string reference =
            "'" + (inputs / "reference.sh").string() + "' '" + log.string() + "' > /dev/null";
        const std::string wc = "wc -l < '" + log.string() + "' > /dev/null";

        Row r;
        r.pairs = pairs;
        for (int turn = 0; turn < repetitions; ++turn) {
            std::cerr << "  " << pairs << " pairs, turn " << turn + 1 << "\n";
            paired(turn, r.full, report("YYY", "3"), r.reference,
                   [&] { return command(reference); });
            paired(turn, r.names, report("NYN", "3"), r.wc, [&] { return command(wc); });
            paired(turn, r.billing, report("YYY", "4"), r.usage, report("YYY", "3"));
            r.del.add(in_child([&] { return run_program(root, printer, delete_keys); }));
            fs::remove(printer);
            fs::copy_file(master, log, fs::copy_options::overwrite_existing);
        }
        print_row(r);
        rows.push_back(r);
        fs::remove_all(root);
    }
    if (rows.size() > 1) {
        std::printf("time per pair of the full run, from the smallest log to the largest:");
        for (const Row& r : rows) {
            std::printf(" %.0f ns (%ld)", r.full.median() * 1e9 / static_cast<double>(r.pairs),
                        r.pairs);
        }
        std::printf("\nmemory: delete run peak");
        for (const Row& r : rows) std::printf(" %.1f MB (%ld)", r.del.peak_mb(), r.pairs);
        std::printf("\n");
    }
    fs::remove_all(base);
    return 0;
}
