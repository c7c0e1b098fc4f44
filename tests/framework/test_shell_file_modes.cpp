// No file a program of the shell makes may be written by others, whatever the umask: the
// batch files the main menu runs are the owner's own, and the log, the log control file
// and the rate table (identifications, times, prices) are the owner's alone to read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "framework/files/rate_table.h"
#include "framework/setup_options.h"
#include "options/leaving.h"
#include "options/state.h"
#include "platform/headless.h"
#include "support/file_modes.h"
#include "utilities/batch_files.h"
#include "utilities/editor/editor_buffer.h"
#include "utilities/editor/editor_files.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

struct ShellFileModes : ::testing::Test {
    HeadlessMachine pc;
    SetupRecord setup;
    fs::path alternate = pc.drive_c() / "ALT";

    ShellFileModes() {
        fs::create_directories(alternate);
        setup.program_path = "C:\\VANT\\";
        setup.program_path_bare = "C:\\VANT";
        setup.alternate_path = "C:\\ALT\\";
    }
    // The modes of files of the shell's folder and of the alternate one.
    void expect_modes(const std::map<fs::path, mode_t>& expected) const {
        for (const auto& [file, mode] : expected) {
            SCOPED_TRACE(file.string());
            EXPECT_EQ(mode_of(file), mode);
        }
    }
    fs::path vant(const char* name) const { return pc.vant_dir() / name; }
};

TEST_F(ShellFileModes, NewFilesUnderAnOpenUmask) {
    const UmaskFor open_umask(0);
    utilities::write_batch_file(pc.disk, setup, true, "A0.BAT", "CD\\WORK\r\nWP\r\n");
    utilities::EditorBuffer buffer;
    buffer.file_name = "B3.BAT";
    buffer.line(1) = "CD\\CALC";
    ASSERT_EQ(utilities::save_batch_file(pc.disk, setup, true, "B3.BAT", buffer),
              utilities::FileOutcome::kDone);

    RateTable table = load_rate_table(pc.disk);
    table.rows[0] = rate_row("A0", "**************", "12.50");
    save_rate_table(pc.disk, table);

    options::OptionsState s(pc.machine());
    s.setup = setup;
    s.setup.option(kBasicLog) = "N";
    options::write_log_control(s, 4);

    expect_modes({
        {vant("A0.BAT"), 0644},
        {alternate / "A0.BAT", 0644},
        {vant("B3.BAT"), 0644},
        {alternate / "B3.BAT", 0644},
        {vant("VK5-S005"), 0600},
        {vant("VKX-L001"), 0600},
        {vant("VKX-L002"), 0600},
    });
}

// Rewrites make the files so again, whatever mode a copy brought in by hand had; an
// append leaves the log's mode as it is.
TEST_F(ShellFileModes, RewritesUnderAnOpenUmask) {
    const UmaskFor open_umask(0);
    for (const fs::path& p : {vant("A0.BAT"), alternate / "A0.BAT", vant("VK5-S005"),
                              vant("VKX-L001"), vant("VKX-L002")}) {
        pc.disk.rewrite_file(p == alternate / "A0.BAT" ? "C:\\ALT\\A0.BAT" : p.filename().string(),
                             "");
        fs::permissions(p, static_cast<fs::perms>(0666));
    }
    utilities::write_batch_file(pc.disk, setup, true, "A0.BAT", "CD\\WORK\r\n");
    RateTable table = load_rate_table(pc.disk);
    save_rate_table(pc.disk, table);
    options::OptionsState s(pc.machine());
    s.setup = setup;
    s.setup.option(kBasicLog) = "N";
    options::write_log_control(s, 4);
    expect_modes({
        {vant("A0.BAT"), 0644},
        {alternate / "A0.BAT", 0644},
        {vant("VK5-S005"), 0600},
        {vant("VKX-L001"), 0600},
        {vant("VKX-L002"), 0666},
    });
}

}  // namespace
}  // namespace vk::test
