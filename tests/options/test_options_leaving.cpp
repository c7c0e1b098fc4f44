// Leaving the options program: the log control file and the log's end line in each case,
// the loading line, and the program started next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "framework/files/log_control.h"
#include "framework/files/log_files.h"
#include "options/leaving.h"
#include "options/program.h"
#include "support/options_session.h"

namespace vk::test {

using namespace vk::options;
namespace {

// Runs the whole options program on the fake machine from a script of keys, then checks what
// leaving it left behind: the two log files, the screen and the path of the next program. Each
// test writes its setup and any old files first, since the run reads them, and the keys have to
// end by leaving the menu. A table of cases covers the log files; the tests after it take one
// question each, most of them through run_to_end.
const std::string kOldLog = "A0 03-14-1992 08:00:00\r\n";
const std::string kEndLine = "**03-14-199209:05:00\r\n";  // the fake clock's moment

struct LeaveCase {
    std::string_view name;
    // Laid over named_colour_setup before the run; an empty list starts from that setup as it is.
    OptionValues given;
    std::string_view keys;                   // menu keys, ending in F8 or ESC on the menu
    std::optional<std::string> log_control;  // VKX-L001 afterwards; nullopt: not written
    std::string log;                         // VKX-L002 afterwards
    std::string_view next_program;
};
// GoogleTest finds this by argument lookup and prints the name for a failed case; without it the
// struct would be dumped as raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

// The total log is on when option 7 is Y and option 8 is 2. After 1 on the menu, six downs reach
// option 7 and seven reach option 8. Switching to it writes 4; leaving it through option 8 writes
// 5; turning option 7 to N writes 0 and also adds the end line. What counts is the setting at the
// start against the one at the end, so 2 typed and then N over it writes nothing. F8 goes on to
// VK5-B010.EXE, ESC to VK5-B000.EXE.
const LeaveCase kLeaveCases[] = {
    {"expanded_log_switched_to_total",
     {},
     "1<down><down><down><down><down><down><down>2<esc><f8>",
     " 4 \r\n",
     kOldLog,
     "C:\\VANT\\VK5-B010.EXE"},
    {"total_log_ended_by_basic_log_off",
     {{7, "Y"}, {8, "2"}},
     "1<down><down><down><down><down><down>N<esc><esc>",
     " 0 \r\n",
     kOldLog + kEndLine,
     "C:\\VANT\\VK5-B000.EXE"},
    {"total_log_switched_to_other",
     {{7, "Y"}, {8, "2"}},
     "1<down><down><down><down><down><down><down>1<esc><esc>",
     " 5 \r\n",
     kOldLog,
     "C:\\VANT\\VK5-B000.EXE"},
    {"total_log_switched_off_with_basic_log_on",
     {{7, "Y"}, {8, "2"}},
     "1<down><down><down><down><down><down><down>N<esc><f8>",
     " 5 \r\n",
     kOldLog,
     "C:\\VANT\\VK5-B010.EXE"},
    {"total_log_kept",
     {{7, "Y"}, {8, "2"}},
     "1<down><down><down><down><down><down><down>2<esc><f8>",
     std::nullopt,
     kOldLog,
     "C:\\VANT\\VK5-B010.EXE"},
    {"switched_and_switched_back",
     {},
     "1<down><down><down><down><down><down><down>2N<esc>2<esc><esc>",
     std::nullopt,
     kOldLog,
     "C:\\VANT\\VK5-B000.EXE"},
    {"other_options_changed_only",
     {},
     "1"
     "5<esc><f8>",
     std::nullopt,
     kOldLog,
     "C:\\VANT\\VK5-B010.EXE"},
    {"no_screen_opened",
     {{7, "Y"}, {8, "2"}},
     "<esc>",
     std::nullopt,
     kOldLog,
     "C:\\VANT\\VK5-B000.EXE"},
};

class LeaveOptions : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveOptions, WriteTheLogControlFileOnlyWhenTheTotalLogWasSwitched) {
    const LeaveCase& c = GetParam();
    Session s;
    // An old line in the log shows both an end line added after it and a log left untouched.
    s.hm.disk.rewrite_file("VKX-L002", kOldLog);
    s.write_setup(with_options(named_colour_setup(), c.given));
    s.keys(c.keys);
    std::optional<NextProgram> next;
    try {
        next = run_options(s.hm.machine());
    } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "the keys ran out before the program was left";
    }
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->dos_path, c.next_program);
    if (c.log_control) {
        EXPECT_EQ(s.file("VKX-L001"), *c.log_control);
    } else {
        EXPECT_FALSE(s.has_file("VKX-L001"));
    }
    EXPECT_EQ(s.file("VKX-L002"), c.log);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores. The prefix makes the suite Leaving/LeaveOptions, which keeps it apart from the
// plain TESTs called LeaveOptions, whose fixture is a different one.
INSTANTIATE_TEST_SUITE_P(Leaving, LeaveOptions, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The setup must already be written. Callers that look only at the screen or the files may drop
// the result, as running out of keys has by then failed the test.
std::optional<NextProgram> run_to_end(Session& s, std::string_view keys) {
    s.keys(keys);
    try {
        return run_options(s.hm.machine());
    } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "the keys ran out before the program was left";
        return std::nullopt;
    }
}

TEST(LeaveOptions, F8ShowsTheUtilitiesLoadingLine) {
    Session s;
    s.write_setup(named_colour_setup());
    run_to_end(s, "<f8>");
    // The line is centred in 80 columns: 28 + 24 + 28.
    EXPECT_EQ(s.row(1), std::string(28, ' ') + "Loading Utilities Module" + std::string(28, ' '));
    // 16 added to the foreground makes it blink, so 7 becomes 23.
    EXPECT_EQ(s.cell(1, 40).attr, make_attr(7 + 16, 1)) << "blinking title colours";
    EXPECT_EQ(s.row(2), std::string(80, ' '));
    EXPECT_EQ(s.cell(12, 40).attr, make_attr(7, 0)) << "cleared in 7 on 0";
}

TEST(LeaveOptions, EscShowsTheMainLoadingLine) {
    Session s;
    s.write_setup(named_colour_setup());
    run_to_end(s, "<esc>");
    // 19 letters leave 61 columns; the odd one goes to the right, 30 + 19 + 31.
    EXPECT_EQ(s.row(1), std::string(30, ' ') + "Loading Main Module" + std::string(31, ' '));
}

TEST(LeaveOptions, TheAlternateDirectorysCopyWins) {
    for (const bool copy_there : {true, false}) {
        SCOPED_TRACE(copy_there ? "copy in D:\\VANT" : "no copy in D:\\VANT");
        Session s;
        const auto d = s.hm.add_drive('D');
        // The directory is made in both rounds, so the second lacks only the file.
        std::filesystem::create_directories(d / "VANT");
        if (copy_there) std::ofstream(d / "VANT" / "VK5-B010.EXE") << "program";
        // The program path has its copy in both rounds, so the copy on D: alone decides the
        // result.
        std::ofstream(s.hm.vant_dir() / "VK5-B010.EXE") << "program";
        SetupRecord r = named_colour_setup();
        r.alternate_copy = 1;
        r.alternate_path = "D:\\VANT\\";
        s.write_setup(r);
        const std::optional<NextProgram> next = run_to_end(s, "<f8>");
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->dos_path, copy_there ? "D:\\VANT\\VK5-B010.EXE" : "C:\\VANT\\VK5-B010.EXE");
    }
}

TEST(LeaveOptions, EmptyAlternatePathAlwaysStartsTheProgramPathsCopy) {
    Session s;
    s.write_setup(named_colour_setup());
    const std::optional<NextProgram> next = run_to_end(s, "<f8>");
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->dos_path, "C:\\VANT\\VK5-B010.EXE");
}

TEST(LeaveOptions, TheLogControlFileIsReplacedWhole) {
    Session s;
    // The old text is longer than the 5 bytes that replace it, so an append or an overwrite
    // without truncation would leave some of it behind.
    s.hm.disk.rewrite_file("VKX-L001", " 5 \r\nleft over from before\r\n");
    s.write_setup(named_colour_setup());
    run_to_end(s, "1<down><down><down><down><down><down><down>2<esc><f8>");
    EXPECT_EQ(s.file("VKX-L001"), " 4 \r\n");
}

TEST(LeaveOptions, TheEndLineCarriesTheClocksDateAndTime) {
    Session s;
    // The line stops at the seconds: 58 stays 58, and the 900 after it neither shows nor rounds it
    // up.
    s.hm.clock.set(DateTime{2024, 12, 31, 23, 59, 58, 900});
    s.write_setup(with_options(named_colour_setup(), {{7, "Y"}, {8, "2"}}));
    run_to_end(s, "1<down><down><down><down><down><down>N<esc><esc>");
    EXPECT_EQ(s.file("VKX-L002"), "**12-31-202423:59:58\r\n") << "a log created by the end line";
}

TEST(LeaveOptions, TheEndLineWaitsForADeleteRunAndFailsAsAFullDiskDoes) {
    for (const bool full_disk : {false, true}) {
        SCOPED_TRACE(full_disk ? "full disk" : "a delete run holds the log");
        Session s;
        s.hm.disk.rewrite_file("VKX-L002", kOldLog);
        s.write_setup(with_options(named_colour_setup(), {{7, "Y"}, {8, "2"}}));
        // Declared outside the branch so that the lock object lives through the run and the check
        // of the log.
        FileLock delete_run;
        if (full_disk) {
            // Set only after the old log and the setup are written, so that the limit meets the
            // program's own writes. The end line takes 22 bytes, more than the 10 allowed.
            s.hm.disk.faults().full_after_bytes = 10;
        } else {
            delete_run = lock_log_for_delete(s.hm.disk, s.hm.clock);
            ASSERT_EQ(delete_run.outcome(), LockOutcome::kLocked);
        }
        s.keys("1<down><down><down><down><down><down>N<esc><esc>");
        try {
            run_options(s.hm.machine());
            ADD_FAILURE() << "the end line was written";
        } catch (const DosError& e) {
            EXPECT_EQ(e.code(),
                      full_disk ? DosErrorCode::kDiskFull : DosErrorCode::kSharingViolation);
        }
        s.hm.disk.faults().full_after_bytes.reset();
        // Neither failure may leave part of an end line in the log.
        EXPECT_EQ(s.file("VKX-L002"), kOldLog);
    }
}

// The first column holds the sign, a space for zero and above or a minus below, and a space always
// follows the digits. That is why the log control file reads \" 4 \" before its line end.
TEST(BasicNumber, PrintsLikeBasic) {
    EXPECT_EQ(basic_number(4), " 4 ");
    EXPECT_EQ(basic_number(0), " 0 ");
    EXPECT_EQ(basic_number(12), " 12 ");
    EXPECT_EQ(basic_number(-5), "-5 ");
}

}  // namespace
}  // namespace vk::test
