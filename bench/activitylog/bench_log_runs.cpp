// Activity log runs on generated logs of 10^4, 10^5 and 10^6 pairs: a usage report with
// all three reports to a printer file, the same as a usage/billing report priced by a full
// rate table, the name summary alone, and a delete run of half the range, each as a child process
// of its own (so its peak memory is its own), against the awk-and-sort pipeline a user would write
// for the same totals and `wc -l`, measured in the same run on the same file.
//
// usage: vk_bench_log_runs [LARGEST_PAIRS]      (default 1000000; 10^4 and 10^5 always)
// The generator and the reference come from VK_BENCH_INPUTS (default: the shared bench
// folder beside the repository).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "activitylog/program.h"
#include "activitylog/rate_table.h"
#include "framework/setup.h"
#include "framework/setup_options.h"
#include "platform/dos_fs.h"
#include "platform/headless.h"
#include "platform/host/host_printer.h"
#include "platform/text_screen.h"

namespace fs = std::filesystem;

namespace {

struct Measure {
    double seconds = 0;
    long peak_kb = 0;
    bool ok = false;
};

// A terminal that takes the screen and shows nothing: the headless double keeps every
// screen it is sent, which is a test's business, not a run's.
class BenchDisplay final : public vk::Display {
  public:
    void present(const vk::TextScreen&) override {}
};

// Runs fn in a child process; its wall time and peak resident memory.
Measure in_child(const std::function<int()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 1;
        try {
            rc = fn();
        } catch (...) {
            rc = 1;
        }
        std::fflush(nullptr);
        ::_exit(rc);
    }
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    Measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peak_kb = ru.ru_maxrss;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

// A shell command as a child process.
Measure command(const std::string& cmd) {
    return in_child([&cmd] {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
}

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
        const std::string r = vk::activitylog::rate_row(
            code, filter, std::to_string(rate) + "." + std::to_string(rate % 1000));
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

struct Row {
    long pairs;
    Measure full, billing, names, del, reference, wc;
};

void print_row(const Row& r) {
    auto ms = [](const Measure& m) { return m.seconds * 1000; };
    std::printf(
        "%9ld pairs | full %8.1f ms %7.1f MB | names %8.1f ms | delete %8.1f ms %7.1f MB | "
        "reference %8.1f ms %7.1f MB | wc -l %7.1f ms\n",
        r.pairs, ms(r.full), static_cast<double>(r.full.peak_kb) / 1024, ms(r.names), ms(r.del),
        static_cast<double>(r.del.peak_kb) / 1024, ms(r.reference),
        static_cast<double>(r.reference.peak_kb) / 1024, ms(r.wc));
    std::printf(
        "          ratios | full / reference %.3f (goal <= 0.1) | names / wc -l %.2f (goal <= 5)"
        " | full per pair %.0f ns%s\n",
        r.full.seconds / r.reference.seconds, r.names.seconds / r.wc.seconds,
        r.full.seconds * 1e9 / static_cast<double>(r.pairs),
        r.full.ok && r.billing.ok && r.names.ok && r.del.ok && r.reference.ok ? ""
                                                                              : "  (A RUN FAILED)");
    std::printf(
        "          billing | usage/billing %8.1f ms %7.1f MB | usage/billing / full %.3f "
        "(goal <= 1.1)\n",
        ms(r.billing), static_cast<double>(r.billing.peak_kb) / 1024,
        r.billing.seconds / r.full.seconds);
}

}  // namespace

int main(int argc, char** argv) {
    const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
    const char* inputs_env = std::getenv("VK_BENCH_INPUTS");
    const fs::path inputs =
        inputs_env != nullptr ? fs::path(inputs_env) : fs::path(VK_BENCH_INPUTS);
    if (!fs::exists(inputs / "genlog.py") || !fs::exists(inputs / "reference.sh")) {
        std::cerr << "no genlog.py and reference.sh in " << inputs << " (set VK_BENCH_INPUTS)\n";
        return 2;
    }
    std::vector<long> sizes = {10000, 100000, largest};
    if (largest <= 100000) sizes = {10000, largest};
    if (largest <= 10000) sizes = {largest};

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
            disk.rewrite_file(vk::activitylog::kRateTableFile, full_rate_table(),
                              vk::FileAccess::kOwnerOnly);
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

        Row r;
        r.pairs = pairs;
        r.reference = command("'" + (inputs / "reference.sh").string() + "' '" + log.string() +
                              "' > /dev/null");
        r.wc = command("wc -l < '" + log.string() + "' > /dev/null");
        r.full = in_child(
            [&] { return run_program(root, printer, [](auto& k) { report_keys(k, "YYY"); }); });
        fs::remove(printer);
        r.billing = in_child([&] {
            return run_program(root, printer, [](auto& k) { report_keys(k, "YYY", "4"); });
        });
        fs::remove(printer);
        r.names = in_child(
            [&] { return run_program(root, printer, [](auto& k) { report_keys(k, "NYN"); }); });
        fs::remove(printer);
        r.del = in_child([&] { return run_program(root, printer, delete_keys); });
        print_row(r);
        rows.push_back(r);
        fs::remove_all(root);
    }
    if (rows.size() > 1) {
        const Row& a = rows.front();
        const Row& b = rows.back();
        const double per_a = a.full.seconds / static_cast<double>(a.pairs);
        const double per_b = b.full.seconds / static_cast<double>(b.pairs);
        std::printf(
            "linearity: full run time per pair at %ld over at %ld: %.2f (goal within 2)\n"
            "memory: delete run peak %.1f MB at %ld pairs, %.1f MB at %ld (constant)\n",
            b.pairs, a.pairs, per_b / per_a, static_cast<double>(b.del.peak_kb) / 1024, b.pairs,
            static_cast<double>(a.del.peak_kb) / 1024, a.pairs);
    }
    fs::remove_all(base);
    return 0;
}
