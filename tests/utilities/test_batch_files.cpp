/*
 * Exercises the making, writing and renaming of the shell's batch files on host directories that
 * serve as DOS drives. A test plants files with write_host, calls the code through the simulated
 * disk, then reads the host directory back with read_host or files_in. Planting goes round the
 * simulated disk, so it uses up none of the faults set there. The BatchFiles fixture holds the
 * setup and the on_alternate flag that are handed to that code, and use_alternate has to run
 * before a step that expects a second directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/headless.h"
#include "support/runtime_fixture.h"
#include "utilities/batch_files.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using utilities::alternate_name;
using utilities::generated_batch_text;
using utilities::rename_for_move;
using utilities::write_batch_file;

// Binary mode keeps CR LF pairs as they lie in the file. A file that cannot be opened reads as an
// empty string.
std::string read_host(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void write_host(const fs::path& p, std::string_view text) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the code under test looks at it.
    std::ofstream(p, std::ios::binary) << text;
}

// The files of a folder, name to content.
std::map<std::string, std::string> files_in(const fs::path& dir) {
    // A map keyed by name makes comparisons independent of the order in which the directory is
    // listed.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file()) out[e.path().filename().string()] = read_host(e.path());
    }
    return out;
}

TEST(BatchFileText, SevenLinesThatComeBackToTheShell) {
    struct Case {
        const char* name;
        std::string drive_path, command, bare;
        std::optional<std::string> text;
    };
    // The first two lines come from the drive:path split after its colon, the third is the
    // command, and the last three lead back to the shell's directory. For "  D:\APPS\WP   " the
    // blanks go first, which leaves "D:" and "CD\APPS\WP". Three characters are the least that
    // will do: "C:\" gives "CD\", while "C:" gives no text.
    const std::vector<Case> cases = {
        {"word processor", "C:\\WP", "WP", "C:\\VANT",
         "C:\r\nCD\\WP\r\nWP\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n"},
        {"other drive, blanks trimmed", "  D:\\APPS\\WP   ", "  WP /X ", "C:\\SHELL",
         "D:\r\nCD\\APPS\\WP\r\nWP /X\r\nCLS\r\nC:\r\nCD\\SHELL\r\nVANT\r\n"},
        {"root drive:path", "C:\\", "DIR", "C:\\",
         "C:\r\nCD\\\r\nDIR\r\nCLS\r\nC:\r\nCD\\\r\nVANT\r\n"},
        {"drive:path too short", "C:", "WP", "C:\\VANT", std::nullopt},
        {"drive:path of blanks", "      ", "WP", "C:\\VANT", std::nullopt},
        {"no command", "C:\\WP", "    ", "C:\\VANT", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(generated_batch_text(c.drive_path, c.command, c.bare), c.text) << c.name;
    }
    EXPECT_EQ(batch_file_name('A', '0'), "A0.BAT");
    EXPECT_EQ(batch_file_name('B', '3'), "B3.BAT");
}

TEST(BatchFileNames, TheAlternateNameOfAName) {
    SetupRecord s;
    s.program_path = "C:\\SHELL\\";
    // Both paths have the same directory and differ in the drive, so the cases can tell which part
    // is replaced: C:\OTHER\MS.BAT becomes E:\OTHER\MS.BAT with its own directory kept. A bare
    // name gets the whole alternate path in front.
    s.alternate_path = "E:\\SHELL\\";
    EXPECT_EQ(alternate_name(s, "A0.BAT"), "E:\\SHELL\\A0.BAT");
    EXPECT_EQ(alternate_name(s, "C:\\SHELL\\MS.BAT"), "E:\\SHELL\\MS.BAT");
    EXPECT_EQ(alternate_name(s, "C:\\OTHER\\MS.BAT"), "E:\\OTHER\\MS.BAT");
    EXPECT_EQ(alternate_name(s, "D:\\MS.BAT"), "D:\\MS.BAT") << "another drive stays";
    EXPECT_EQ(alternate_name(s, "c:\\SHELL\\MS.BAT"), "c:\\SHELL\\MS.BAT")
        << "the drive is compared exactly, letter case included";
}

// The shell in C:\VANT; the main menu program may lie in E:\VANT as well.
struct BatchFiles : RuntimeFixture {
    // Empty until use_alternate adds the drive.
    fs::path e;
    // Tells the code under test that the main menu program is in the alternate directory; a setup
    // that names such a directory is not enough for a copy.
    bool on_alternate = false;
    void SetUp() override {
        RuntimeFixture::SetUp();
        setup.program_path = "C:\\VANT\\";
        setup.program_path_bare = "C:\\VANT";
    }
    void use_alternate() {
        // The drive needs its VANT directory as well as the setup entries, because the tests plant
        // files there directly.
        e = pc.add_drive('E');
        fs::create_directories(e / "VANT");
        setup.option(15) = "E";
        setup.alternate_path = "E:\\VANT\\";
        setup.alternate_copy = 1;
        on_alternate = true;
    }
    fs::path c() const { return pc.vant_dir(); }
    bool move(int s, int d) { return rename_for_move(pc.disk, setup, on_alternate, 'K', s, d); }
};

TEST_F(BatchFiles, WritingReplacesTheFileWholeAndCopiesItToTheAlternateDirectory) {
    // The old text is the longer one, so a write that did not cut the file off would leave its
    // tail behind.
    write_host(c() / "A0.BAT", "old file, longer than the new one\r\n");
    write_batch_file(pc.disk, setup, on_alternate, "A0.BAT", "NEW\r\n");
    EXPECT_EQ(read_host(c() / "A0.BAT"), "NEW\r\n");

    use_alternate();
    write_batch_file(pc.disk, setup, on_alternate, "B1.BAT", "B\r\n");
    EXPECT_EQ(read_host(c() / "B1.BAT"), "B\r\n");
    EXPECT_EQ(read_host(e / "VANT" / "B1.BAT"), "B\r\n");

    on_alternate = false;  // the main menu program is not in the alternate directory
    // Drive, directory and setup are still in place, so the flag alone holds the copy back.
    write_batch_file(pc.disk, setup, on_alternate, "B2.BAT", "B\r\n");
    EXPECT_FALSE(fs::exists(e / "VANT" / "B2.BAT"));
}

TEST_F(BatchFiles, AFullDiskLeavesTheOldFileWhole) {
    write_host(c() / "A0.BAT", "OLD\r\n");
    // Room ends after 2 of the 11 bytes of the new text. The old contents may not be given up
    // before the new text is completely written.
    pc.disk.faults().full_after_bytes = 2;
    EXPECT_THROW(write_batch_file(pc.disk, setup, false, "A0.BAT", "NEW LINES\r\n"), DosError);
    EXPECT_EQ(read_host(c() / "A0.BAT"), "OLD\r\n");
}

TEST_F(BatchFiles, AMoveTakesEachFileWithItsActivity) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> before;
        int source, destination;
        std::map<std::string, std::string> after;
    };
    const std::vector<Case> cases = {
        {"only the source's file", {{"K2.BAT", "two"}}, 2, 3, {{"K3.BAT", "two"}}},
        {"only the destination's file", {{"K3.BAT", "three"}}, 2, 3, {{"K2.BAT", "three"}}},
        {"both exchange names",
         {{"K2.BAT", "two"}, {"K3.BAT", "three"}},
         2,
         3,
         {{"K2.BAT", "three"}, {"K3.BAT", "two"}}},
        {"moving up", {{"K8.BAT", "eight"}}, 8, 7, {{"K7.BAT", "eight"}}},
        {"neither", {{"K1.BAT", "one"}}, 2, 3, {{"K1.BAT", "one"}}},
        {"a stale XX.BAT stays as it was, one file",
         {{"K2.BAT", "two"}, {"XX.BAT", "stale"}},
         2,
         3,
         {{"K3.BAT", "two"}, {"XX.BAT", "stale"}}},
        {"a stale XX.BAT stays as it was, two files",
         {{"K2.BAT", "two"}, {"K3.BAT", "three"}, {"XX.BAT", "stale"}},
         2,
         3,
         {{"K2.BAT", "three"}, {"K3.BAT", "two"}, {"XX.BAT", "stale"}}},
    };
    for (const Case& cs : cases) {
        HeadlessMachine m;
        for (const auto& [n, t] : cs.before) write_host(m.vant_dir() / n, t);
        // The result is true even when neither file exists, since an activity without a batch file
        // must not stop a move.
        EXPECT_TRUE(rename_for_move(m.disk, setup, false, 'K', cs.source, cs.destination))
            << cs.name;
        EXPECT_EQ(files_in(m.vant_dir()), cs.after) << cs.name;
    }
}

TEST_F(BatchFiles, AMoveRenamesInTheAlternateDirectoryToo) {
    use_alternate();
    // The directories differ on purpose: C:\VANT has one file and needs a plain rename, E:\VANT
    // has both and needs an exchange. Each is settled by its own contents.
    write_host(c() / "K2.BAT", "two");
    write_host(e / "VANT" / "K2.BAT", "two");
    write_host(e / "VANT" / "K3.BAT", "three");
    EXPECT_TRUE(move(2, 3));
    EXPECT_EQ(files_in(c()), (std::map<std::string, std::string>{{"K3.BAT", "two"}}));
    EXPECT_EQ(files_in(e / "VANT"),
              (std::map<std::string, std::string>{{"K2.BAT", "three"}, {"K3.BAT", "two"}}));
}

TEST_F(BatchFiles, ARenameThatFailsIsUndone) {
    // Two files exchange names in three renames; a failure at any of them leaves both
    // under their old names, and a lone file that cannot move keeps its name.
    struct Case {
        const char* name;
        std::map<std::string, std::string> before;
        // Which rename on the disk fails, counted from 1.
        int failing;
    };
    const std::map<std::string, std::string> both = {{"K2.BAT", "two"}, {"K3.BAT", "three"}};
    const std::vector<Case> cases = {
        {"first of three", both, 1},
        {"second of three", both, 2},
        {"last of three", both, 3},
        {"a lone file", {{"K2.BAT", "two"}}, 1},
        {"with a stale XX.BAT", {{"K2.BAT", "two"}, {"K3.BAT", "three"}, {"XX.BAT", "old"}}, 2},
    };
    for (const Case& cs : cases) {
        HeadlessMachine m;
        for (const auto& [n, t] : cs.before) write_host(m.vant_dir() / n, t);
        m.disk.faults().failing_rename = cs.failing;
        EXPECT_FALSE(rename_for_move(m.disk, setup, false, 'K', 2, 3)) << cs.name;
        EXPECT_EQ(files_in(m.vant_dir()), cs.before) << cs.name;
    }
}

TEST_F(BatchFiles, AFailureInTheAlternateDirectoryPutsTheShellsDirectoryBack) {
    use_alternate();
    write_host(c() / "K2.BAT", "two");
    write_host(c() / "K3.BAT", "three");
    write_host(e / "VANT" / "K2.BAT", "two");
    write_host(e / "VANT" / "K3.BAT", "three");
    pc.disk.faults().failing_rename = 5;  // three in C:\VANT, the second in E:\VANT
    // By then C:\VANT is fully exchanged and E:\VANT is one step in, so both have to be taken
    // back. The fault strikes only the fifth rename, which lets the undoing renames through.
    EXPECT_FALSE(move(2, 3));
    EXPECT_EQ(files_in(c()),
              (std::map<std::string, std::string>{{"K2.BAT", "two"}, {"K3.BAT", "three"}}));
    EXPECT_EQ(files_in(e / "VANT"),
              (std::map<std::string, std::string>{{"K2.BAT", "two"}, {"K3.BAT", "three"}}));
}

}  // namespace
}  // namespace vk::test
