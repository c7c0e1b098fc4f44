// Whole report and delete runs on a normal and a damaged log, every kind of report, against
// the bytes the program is known to print and to leave in the log: any change to a printed
// byte, to the log a delete run leaves or to its backup shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "activitylog/program.h"
#include "support/program_run.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(VK_TEST_DATA_DIR) / "activity_log_runs";

// One line of cases.txt: a name, the menu item, then what is typed into each field of the
// filter screen from the first on, the cursor moved down between two of them.
struct RunCase {
    std::string name;
    std::string item;
    std::vector<std::string> fields;
};

std::vector<RunCase> read_cases() {
    std::vector<RunCase> cases;
    std::ifstream in(kData / "cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> parts;
        std::stringstream parts_of(line);
        std::string part;
        while (std::getline(parts_of, part, '|')) parts.push_back(part);
        if (line.ends_with('|')) parts.emplace_back();
        if (parts.size() < 2) continue;
        cases.push_back({parts[0], parts[1], {parts.begin() + 2, parts.end()}});
    }
    return cases;
}

// The log, and what the usage records may take in memory: with a few bytes they go to the
// work files at nearly every pair and come back merged, in the same order.
struct RunOutputs : ::testing::TestWithParam<std::tuple<std::string, std::size_t>> {};

TEST_P(RunOutputs, EveryReportAndDeleteRunByteForByte) {
    const auto& [log_name, memory_bytes] = GetParam();
    const fs::path logs = kData / log_name;
    const std::vector<RunCase> cases = read_cases();
    ASSERT_GE(cases.size(), 10u);
    const std::string log = slurp(logs / "VKX-L002");
    for (const RunCase& c : cases) {
        SCOPED_TRACE(log_name + " log, " + c.name + ", " + std::to_string(memory_bytes) +
                     " bytes for the usage records");
        HeadlessMachine pc;
        pc.clock.set(DateTime{2026, 12, 20, 9, 0, 0, 0});
        for (const char* file : {"VK5-S001", "VK5-S005"}) {
            fs::copy_file(kData / file, pc.vant_dir() / file);
        }
        fs::copy_file(logs / "VKX-L002", pc.vant_dir() / "VKX-L002");
        pc.keys.type(c.item);
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            if (i > 0) pc.keys.extended(scan::kDown);
            pc.keys.type(c.fields[i]);
        }
        pc.keys.press(Key::character(ascii::kEnter));
        const bool delete_run = c.item == "2";
        if (delete_run) pc.keys.type("Y");
        run_program(pc, [bytes = memory_bytes](Machine& m) {
            return activitylog::run_activity_log_with_memory(m, bytes);
        });

        EXPECT_EQ(pc.printer.output, slurp(logs / (c.name + ".prn")));
        EXPECT_EQ(pc.screen.text_at(21, 2, 41) + "\n", slurp(logs / (c.name + ".msg")));
        if (delete_run) {
            EXPECT_EQ(slurp(pc.vant_dir() / "VKX-L002"), slurp(logs / (c.name + ".log")));
            EXPECT_EQ(slurp(pc.vant_dir() / "VKX-L002.BAK"), log);
        } else {
            EXPECT_EQ(slurp(pc.vant_dir() / "VKX-L002"), log);
        }
        for (const char* work_file : {"VKX-S003", "VKX-S004", "VKX-X001", "VKX-X002"}) {
            EXPECT_FALSE(fs::exists(pc.vant_dir() / work_file)) << work_file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, RunOutputs,
                         ::testing::Combine(::testing::Values("normal", "damaged"),
                                            ::testing::Values(activitylog::kUsageMemoryBytes,
                                                              std::size_t{100})));

}  // namespace
}  // namespace vk::test
