// The main menu's appends to the activity log: never into a file that has another name,
// never to a read-only log, and a log it makes is the owner's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "framework/screen.h"
#include "mainmenu/main_menu_fixture.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// One finished record, a start line and its end line. A log that begins with this text must still
// hold exactly these bytes after the run.
const std::string kOldLog = "C003-13-199208:00:00\r\n**03-13-199209:00:00\r\n";

TEST(MainMenuLogFile, ALogWithAnotherNameIsNotWrittenAndTheActivityStillRuns) {
    MainMenuPc m;
    m.options("Y", "N", "N", "", "Y");
    const fs::path outside = m.pc.drive_c().parent_path() / "OWNER.DAT";
    std::ofstream(outside, std::ios::binary) << kOldLog;
    // A hard link is a second name for the same file, so an append to the log would change
    // OWNER.DAT outside the C drive as well.
    fs::create_hard_link(outside, m.pc.vant_dir() / "VKX-L002");
    m.pc.keys.type("a");
    m.run();
    EXPECT_EQ(m.pc.programs.launches.size(), 1u);
    EXPECT_EQ(slurp(outside), kOldLog);
    EXPECT_EQ(m.log(), kOldLog);
    EXPECT_EQ(m.pc.screen.text_at(23, 15, 52),
              message_text("Activity Log Not Written - Access denied"));
    fs::remove(outside);
}

TEST(MainMenuLogFile, AReadOnlyLogIsNotWrittenWhoeverRuns) {
    MainMenuPc m;
    m.options("Y", "N", "N", "", "Y");
    m.write("VKX-L002", kOldLog);
    // Root can open a read-only file for writing, so for this to hold whoever runs the test, the
    // refusal cannot rest on a failed open alone.
    fs::permissions(m.pc.vant_dir() / "VKX-L002", static_cast<fs::perms>(0444));
    m.pc.keys.type("a");
    m.run();
    EXPECT_EQ(m.pc.programs.launches.size(), 1u);
    EXPECT_EQ(m.log(), kOldLog);
    EXPECT_EQ(m.pc.screen.text_at(23, 15, 52),
              message_text("Activity Log Not Written - Access denied"));
}

TEST(MainMenuLogFile, ANewLogIsTheOwnersAloneWhateverTheUmask) {
    MainMenuPc m;
    m.options("Y", "N", "N", "", "Y");
    m.pc.keys.type("a");
    // An umask of 0 takes no permission bits away, so 0600 must come from the program itself. The
    // umask belongs to the whole process and is put back right after the run.
    const mode_t old_umask = ::umask(0);
    m.run();
    ::umask(old_umask);
    ASSERT_TRUE(m.exists("VKX-L002"));
    struct stat st {};
    ASSERT_EQ(::stat((m.pc.vant_dir() / "VKX-L002").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace vk::test
