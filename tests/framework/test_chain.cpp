/*
 * Checks how one program hands over to the next: finding files by DOS path, showing the loading
 * line and choosing the directory the program is taken from. The tests share the machine, runtime
 * and setup record of RuntimeFixture. They place small host files where a DOS path should find
 * them, then look at the screen or at the path that chain_to returns.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/chain.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

// Makes missing parent directories first, as opening the stream would not. The temporary stream is
// closed at the end of the statement, so the file is complete on return.
void make_file(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

TEST_F(RuntimeFixture, FileExistsFindsNormalFilesOnly) {
    make_file(pc.vant_dir() / "VK5-B010.EXE");
    std::filesystem::create_directories(pc.vant_dir() / "SUBDIR");
    EXPECT_TRUE(file_exists(pc.disk, "VK5-B010.EXE"));
    EXPECT_TRUE(file_exists(pc.disk, "c:\\vant\\vk5-b010.exe"));
    EXPECT_FALSE(file_exists(pc.disk, "SUBDIR")) << "a directory is not a file";
    EXPECT_FALSE(file_exists(pc.disk, "VK5-B002.EXE"));
    EXPECT_FALSE(file_exists(pc.disk, "Q:\\VANT\\VK5-B010.EXE")) << "no such drive";
    EXPECT_FALSE(file_exists(pc.disk, "C:\\NOWHERE\\VK5-B010.EXE"));
}

TEST_F(RuntimeFixture, LoadingLinesFillRowOneInBlinkingTitleColours) {
    // The blanks before and after must fill the row with the text: 28 + 24 + 28 = 80 for the
    // utilities line.
    struct Case {
        const char* text;
        int before, after;
    } cases[] = {{"Loading Utilities Module", 28, 28},
                 {"Loading Main Module", 30, 31},
                 {"            Loading Options Module             ", 16, 17},
                 {"Loading Activity Log Maintenance/Reports Module", 16, 17},
                 {"              Loading Main Module              ", 16, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Leaves text in other colours on row 5, so that the checks below can tell whether the
        // screen was cleared.
        rt.console.print_at(5, 5, "left over", 1, 2);
        chain_to(rt, setup, c.text, c.before, c.after, kUtilitiesProgram,
                 ProgramSource::kProgramPath);
        const std::string expected = std::string(static_cast<std::size_t>(c.before), ' ') + c.text +
                                     std::string(static_cast<std::size_t>(c.after), ' ');
        ASSERT_EQ(expected.size(), 80u);
        EXPECT_EQ(row(1), expected);
        // Adding 16 to foreground 7 asks for blinking; the background is 1.
        EXPECT_EQ(attr(1, 1), make_attr(7 + 16, 1));
        EXPECT_EQ(row(5), std::string(80, ' ')) << "the screen is cleared first";
        EXPECT_EQ(attr(5, 5), make_attr(7, 0));
    }
}

TEST_F(RuntimeFixture, AlternateDirectorysCopyWinsWhenItExists) {
    const auto d = pc.add_drive('D');
    setup.program_path = "C:\\VANT\\";
    make_file(pc.vant_dir() / "VK5-B010.EXE");

    setup.alternate_path = "";
    EXPECT_EQ(chain_to(rt, setup, "Loading Utilities Module", 28, 28, kUtilitiesProgram,
                       ProgramSource::kAlternateWhenPresent)
                  .dos_path,
              "C:\\VANT\\VK5-B010.EXE");

    // The three steps build on each other: no alternate path, then a path without the file, then
    // the file itself. Only the last may lead to D:.
    setup.alternate_path = "D:\\VANT\\";
    EXPECT_EQ(chain_to(rt, setup, "Loading Utilities Module", 28, 28, kUtilitiesProgram,
                       ProgramSource::kAlternateWhenPresent)
                  .dos_path,
              "C:\\VANT\\VK5-B010.EXE")
        << "no copy on D: yet";

    make_file(d / "VANT" / "VK5-B010.EXE");
    EXPECT_EQ(chain_to(rt, setup, "Loading Utilities Module", 28, 28, kUtilitiesProgram,
                       ProgramSource::kAlternateWhenPresent)
                  .dos_path,
              "D:\\VANT\\VK5-B010.EXE");
    // No VK5-B002.EXE has been made, yet its path is returned, so kProgramPath does not depend on
    // the file being there.
    EXPECT_EQ(chain_to(rt, setup, "Loading Options Module", 16, 17, kOptionsProgram,
                       ProgramSource::kProgramPath)
                  .dos_path,
              "C:\\VANT\\VK5-B002.EXE");
}

TEST_F(RuntimeFixture, LastWorkRunsAfterTheLoadingLine) {
    std::string seen;
    // The callback copies row 1 while chain_to is still running, which shows that the line was
    // already on the screen by then. The colours are checked after the return and must both be 0.
    chain_to(rt, setup, "Loading Main Module", 30, 31, kMainProgram, ProgramSource::kProgramPath,
             [&] { seen = row(1); });
    EXPECT_NE(seen.find("Loading Main Module"), std::string::npos);
    EXPECT_EQ(rt.console.fg(), 0);
    EXPECT_EQ(rt.console.bg(), 0);
}

}  // namespace
}  // namespace vk::test
