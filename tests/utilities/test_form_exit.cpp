/*
 * Checks what happens when a form of the utilities is left: whether it may close, what is written
 * to the setup file VK5-S001 and the password file VK5-S002, and how the shared state in st
 * changes. Most tests set up st and call leave_form directly, where false means that the form
 * stays open. The host files are then compared with their earlier contents or with the expected
 * text, and a restart shows what a new start reads back. The overlong path tests go through the
 * keyboard and the whole program instead.
 */
#include <gtest/gtest.h>

#include "framework/activities.h"
#include "framework/files/passwords.h"
#include "framework/screen.h"
#include "support/standard_scrambler.h"
#include "support/utilities_fixture.h"
#include "utilities/form_exit.h"
#include "utilities/program.h"

namespace vk::test {
namespace {

using utilities::FormKind;
using utilities::leave_form;

// Returns the last line without its CR LF. The text must hold at least two lines, each ended by CR
// LF. For "a\r\nbc\r\n" end is 5 and start is 1, so two characters are taken from position 3:
// "bc".
std::string last_line(const std::string& file) {
    const auto end = file.rfind("\r\n");
    // The search starts before the final CR LF, which would otherwise be found a second time.
    const auto start = file.rfind("\r\n", end - 1);
    return file.substr(start + 2, end - start - 2);
}

struct FormExit : UtilitiesFixture {
    void SetUp() override {
        // The base class has to run first, since st is used right after it.
        UtilitiesFixture::SetUp();
        // A function other than 0 and maintenance switched on let the tests tell a form that was
        // left, which resets both, from one that was refused, which keeps both.
        st->function = 4;
        utilities::set_password_maintenance(*st, true);
    }
};

TEST_F(FormExit, AConfigurationFormNeedsTheMainMenuProgram) {
    const std::string before = host("VK5-S001");
    st->setup.shell_drive_path = "C:\\ELSEWHERE";
    st->passwords_must_be_written = true;
    // Both kinds must refuse in the same way, and the second pass also shows that the first
    // refusal left the state usable.
    for (FormKind kind : {FormKind::kFirstRun, FormKind::kConfiguration}) {
        EXPECT_FALSE(leave_form(*st, kind));
        EXPECT_EQ(text(21, 40, 40), message_text("DRIVE:PATH Error").substr(6, 40));
        EXPECT_EQ(attr(21, 50), make_attr(16 + 7, 0));
        EXPECT_EQ(host("VK5-S001"), before) << "nothing saved";
        // The password file may be missing or empty; only one with contents fails.
        EXPECT_FALSE(exists("VK5-S002") && !host("VK5-S002").empty()) << "no passwords written";
        EXPECT_TRUE(st->password_maintenance) << "the form stays open as it was";
        EXPECT_EQ(st->function, 4);
    }
    // Two refusals with six tones each; key clicks are not counted.
    EXPECT_EQ(tones_without_clicks().size(), 12u) << "the error tone each time";
}

TEST_F(FormExit, LeavingSavesTheSetupWithTheSystemPasswordScrambled) {
    st->setup.system_password = "BOSS    ";
    st->setup.system_name = "MY SHELL" + std::string(32, ' ');
    ASSERT_TRUE(leave_form(*st, FormKind::kConfiguration));
    const std::string file = host("VK5-S001");
    // Twelve characters: two quotes, the eight of the name and CR LF. The 32 blanks that fill the
    // name in memory are not written.
    EXPECT_EQ(file.substr(0, 12), "\"MY SHELL\"\r\n");
    // The last line holds the program path with and without its backslash, the alternate path and
    // the scrambled system password.
    EXPECT_EQ(last_line(file), "\"C:\\VANT\\\",\"C:\\VANT\",\"\",\"" + scramble("BOSS") + "\"");
    EXPECT_EQ(file.find("BOSS"), std::string::npos) << "nothing in plain text";
    // Only the text written to the file is scrambled; the record must stay plain because the
    // running program goes on using it.
    EXPECT_EQ(st->setup.system_password, "BOSS    ") << "plain in memory";
    EXPECT_TRUE(st->password_active);
    EXPECT_EQ(text(21, 40, 40), message_text("Saving VANTORIK Setup").substr(6, 40));
    EXPECT_FALSE(st->password_maintenance);
    // Index 2 is menu item 3. Its label offers the opposite of the current state, so it goes back
    // to "Enable" once maintenance is off.
    EXPECT_EQ(st->w.sub_names[2], "Enable Password Maintenance ............");
    EXPECT_EQ(st->function, 0);

    // Read back by a fresh start, the password is plain again.
    restart();
    EXPECT_EQ(st->setup.system_password, "BOSS    ");
    // The system password also stands in the password table as the entry for W1, and the two must
    // agree after a start.
    EXPECT_EQ(st->passwords[password_index(kActivityWNumber, 1)], "BOSS    ");
}

TEST_F(FormExit, ABlankSystemPasswordIsStoredAsBlanks) {
    // The activity definition form saves the setup file as well. A blank password is written as
    // eight plain blanks, not scrambled.
    ASSERT_TRUE(leave_form(*st, FormKind::kActivityDefinition));
    EXPECT_EQ(last_line(host("VK5-S001")), "\"C:\\VANT\\\",\"C:\\VANT\",\"\",\"        \"");
    EXPECT_FALSE(st->password_active);
}

TEST_F(FormExit, ThePasswordFileIsWrittenOnlyWhenMarked) {
    // Changing the table alone does not cause a write; passwords_must_be_written decides. The flag
    // is cleared after the write, so a later exit does not write the file again without a new
    // change.
    st->passwords[password_index(1, 0)] = "APASS   ";
    ASSERT_TRUE(leave_form(*st, FormKind::kActivityDefinition));
    EXPECT_EQ(host("VK5-S002"), "") << "created empty at start, not marked since";

    st->passwords_must_be_written = true;
    ASSERT_TRUE(leave_form(*st, FormKind::kActivityDefinition));
    EXPECT_EQ(host("VK5-S002"), format_password_file(st->passwords));
    EXPECT_FALSE(st->passwords_must_be_written);
}

TEST_F(FormExit, TheBatchEditorSavesNothing) {
    const std::string before = host("VK5-S001");
    // Both a changed setup and marked passwords are pending, yet neither may reach the disk.
    // Maintenance, menu label and function are still reset as for the other forms.
    st->setup.system_name = "CHANGED";
    st->passwords_must_be_written = true;
    ASSERT_TRUE(leave_form(*st, FormKind::kBatchEditor));
    EXPECT_EQ(host("VK5-S001"), before);
    EXPECT_EQ(host("VK5-S002"), "");
    EXPECT_FALSE(st->password_maintenance);
    EXPECT_EQ(st->w.sub_names[2], "Enable Password Maintenance ............");
    EXPECT_EQ(st->function, 0);
}

TEST_F(FormExit, TheStarRuleAndTheActiveFlag) {
    // A star counts only in the first place: "*BOSS" leaves the passwords inactive, "BOSS*" is an
    // ordinary password and makes them active.
    st->setup.system_password = "*BOSS   ";
    ASSERT_TRUE(leave_form(*st, FormKind::kConfiguration));
    EXPECT_FALSE(st->password_active);
    st->setup.system_password = "BOSS*   ";
    ASSERT_TRUE(leave_form(*st, FormKind::kActivityDefinition));
    EXPECT_TRUE(st->password_active);
}

TEST_F(FormExit, TheShellPathIsRecomputed) {
    std::filesystem::create_directories(pc.drive_c() / "SHELL");
    write_host_file(pc.drive_c() / "SHELL" / "VK5-B000.EXE", "main");
    // Nine characters and 31 blanks fill the 40 of the field. On leaving, the trailing backslash
    // is dropped and the field is filled up again, giving 8 + 32.
    st->setup.shell_drive_path = "C:\\SHELL\\" + std::string(31, ' ');
    ASSERT_TRUE(leave_form(*st, FormKind::kConfiguration));
    EXPECT_EQ(st->setup.program_path, "C:\\SHELL\\");
    EXPECT_EQ(st->setup.program_path_bare, "C:\\SHELL");
    EXPECT_EQ(st->setup.shell_drive_path, "C:\\SHELL" + std::string(32, ' '));
}

TEST_F(FormExit, TheAlternateDirectoryFollowsTheShellsDirectory) {
    const auto e = pc.add_drive('E');
    std::filesystem::create_directories(e / "SHELL");
    write_host_file(e / "SHELL" / "VK5-B000.EXE", "main");
    std::filesystem::create_directories(pc.drive_c() / "SHELL");
    write_host_file(pc.drive_c() / "SHELL" / "VK5-B000.EXE", "main");
    // Option 15 names the alternate drive. The directory is taken from the shell path, so C:\SHELL
    // with drive E gives E:\SHELL\.
    st->setup.option(15) = "E";
    st->setup.shell_drive_path = "C:\\SHELL";
    ASSERT_TRUE(leave_form(*st, FormKind::kConfiguration));
    EXPECT_EQ(st->setup.alternate_path, "E:\\SHELL\\");
    EXPECT_TRUE(st->main_on_alternate);
    EXPECT_EQ(last_line(host("VK5-S001")),
              "\"C:\\SHELL\\\",\"C:\\SHELL\",\"E:\\SHELL\\\",\"        \"");
}

// A shell path longer than the field, written into the setup by hand: the configuration
// form shows its first 40 characters and will not be left with it, whether or not the main
// menu program lies there, until the path is typed anew.
struct OverlongShellPath : UtilitiesFixture {
    // C:\LONGPATH\LONGPATH\LONGPATH\LONGPATH\LONGPATH\VNT: 51 characters.
    static std::string long_path() {
        // 3 characters, then 5 times 9, then 3 more make 51.
        std::string p = "C:\\";
        for (int i = 0; i < 5; ++i) p += "LONGPATH\\";
        return p + "VNT";
    }
    // Left empty so that a test can change the stored setup before start() reads it.
    void SetUp() override {}
    void start_with(const std::string& shell_path) {
        std::filesystem::path dir = pc.drive_c();
        for (int i = 0; i < 5; ++i) dir /= "LONGPATH";
        std::filesystem::create_directories(dir / "VNT");
        // The main menu program really lies at the end of the long path, so in the first case a
        // refusal can only come from the length.
        write_host_file(dir / "VNT" / "VK5-B000.EXE", "main");
        stored.shell_drive_path = shell_path;
        start();
    }
    RunResult run() { return run_program(pc, utilities::run_utilities); }
};

TEST_F(OverlongShellPath, EscShowsDrivePathErrorAndChangesNothing) {
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"51 characters", long_path()},
        {"51 characters with a trailing backslash", long_path().substr(0, 50) + "\\"},
        {"41 characters after leading blanks", "   " + long_path().substr(0, 38)},
    };
    for (const Case& c : cases) {
        // The cases share one machine, so the tones of the case before must go before counting.
        pc.speaker.tones.clear();
        start_with(c.path);
        ASSERT_EQ(c.path.size() >= 41, true) << c.name;
        const std::string before = host("VK5-S001");
        // Item 1 opens the configuration form and Esc tries to leave it.
        pc.keys.type("1").press(Key::character(27));
        const RunResult r = run();
        EXPECT_FALSE(r.ended) << c.name << ": the form stays open";
        EXPECT_EQ(text(15, 40, 40), fit(c.path, 40)) << c.name;
        EXPECT_EQ(text(21, 40, 40), message_text("DRIVE:PATH Error").substr(6, 40)) << c.name;
        EXPECT_EQ(attr(21, 50), make_attr(16 + 7, 0)) << c.name << ": blinking";
        // Six tones belong to the error, as in the direct test above; the other two sound besides
        // it.
        EXPECT_EQ(tones_without_clicks().size(), 2u + 6u) << c.name << ": the error tone";
        EXPECT_EQ(host("VK5-S001"), before) << c.name << ": nothing saved";
    }
}

TEST_F(OverlongShellPath, APathTypedAnewInTheFieldIsTaken) {
    start_with(long_path());
    // The first Esc is refused. Typing then starts the field anew, so the second Esc sees only
    // C:\VANT.
    pc.keys.type("1").press(Key::character(27)).type("C:\\VANT").press(Key::character(27));
    run();
    EXPECT_EQ(text(3, 36, 10), "Sub Menu W") << "the form was left for the menu";
    EXPECT_EQ(last_line(host("VK5-S001")), "\"C:\\VANT\\\",\"C:\\VANT\",\"\",\"        \"");
}

}  // namespace
}  // namespace vk::test
