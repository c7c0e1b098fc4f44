// A print job the printer fails is kept as a file in the machine's failed-prints folder,
// byte for byte as the PC sent it, and a line at the printer's end names the file and the
// reason; a job that printed leaves nothing there.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/host_printer.h"
#include "platform/host/kept_print_jobs.h"
#include "support/child_process.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// A clock that stands still until a test changes t. Kept files are named after the time, so a
// fixed time lets the tests compare whole file names.
struct SetClock final : Clock {
    DateTime t{2026, 3, 14, 9, 5, 0, 0};
    DateTime now() override { return t; }
    void sleep_ms(int) override {}
};

// A folder that is not there gives an empty list, because directory_iterator would throw on it.
// The order in which a directory lists its entries is unspecified, hence the sort: callers index
// the result.
std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

mode_t mode_of(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits, so a
    // plain 0600 file compares equal to 0600.
    return st.st_mode & 07777;
}

// Runs each command through a printer that is destroyed inside the loop, then checks the three
// traces of the failure against each other: the kept file, the note, and the line the printer's
// end puts on standard error.
TEST(FailedPrints, AJobTheCommandFailsIsKeptWithTheCommandsReason) {
    struct Case {
        const char* name;
        std::string command;
        std::vector<std::string> writes;
        std::string reason;
    };
    // 1 << 20 is 1,048,576 bytes, far above the 64 KiB a Linux pipe holds by default, so this
    // write cannot just sit in the pipe while the command closes its input.
    const std::string big(1 << 20, 'x');
    // Commands that start with cat read the whole job first, so their failure is the exit status
    // or signal and not an unread input. Of two lines on standard error only the last reaches the
    // reason. The "sh: 1: ...: not found" wording is that of dash, so that case needs dash as sh.
    // In the third case $$ is the shell's own process id: the command kills itself.
    const Case cases[] = {
        {"exit status and the last line on standard error",
         "cat >/dev/null; echo 'lp: starting' >&2; echo 'lp: no default destination' >&2; exit 3",
         {"MENU LIST\r\n", "Line 2\r\n\f"},
         "the command ended with exit status 3: lp: no default destination"},
        {"a command that is not there",
         "vk-no-such-print-command",
         {"Report\r\n\f"},
         "the command ended with exit status 127: sh: 1: vk-no-such-print-command: not found"},
        {"killed",
         "cat >/dev/null; kill -9 $$",
         {"Report\r\n\f"},
         "the command was ended by signal 9 (Killed)"},
        {"a command that stops reading: the whole job is kept, the bytes after it too",
         "exec <&-; exit 0",
         {"Head\r\n", big, "Tail\r\n\f"},
         "the command stopped reading its input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        // Neither this folder nor its parent "machine" is made by the test, so keeping the job has
        // to create both levels.
        const fs::path kept = tree.root() / "machine" / "failed-prints";
        SetClock clock;
        std::string note;
        // Declared outside the block because the text is complete only after the printer's
        // destructor has run.
        std::string said;
        {
            HostPrinter printer("|" + c.command, std::nullopt, &clock);
            printer.keep_failed_jobs_in(kept);
            // The results are not checked: when the command closes its input a write may fail
            // midway, and the bytes sent after that must still end up in the kept job.
            for (const std::string& bytes : c.writes) printer.write(bytes);
            EXPECT_FALSE(printer.end_job());
            // Fatal, since the next line indexes the list. It also comes before the capture
            // starts, so a failure here leaves no capture open.
            ASSERT_EQ(printer.notes().size(), 1u);
            note = printer.notes()[0];
            // Started last in the block, so that the only output caught is what the destructor
            // prints.
            testing::internal::CaptureStderr();
        }
        said = testing::internal::GetCapturedStderr();
        const auto files = files_in(kept);
        ASSERT_EQ(files.size(), 1u);
        // The clock's 2026-03-14 09:05:00 becomes 20260314-090500; the 1 is the first free number
        // for that second.
        EXPECT_EQ(files[0].filename(), "VANTORIK-20260314-090500-1.prn");
        std::string job;
        for (const std::string& bytes : c.writes) job += bytes;
        // A plain comparison in EXPECT_TRUE, because EXPECT_EQ would print both jobs on a
        // mismatch, and one of them is over a megabyte.
        EXPECT_TRUE(slurp(files[0]) == job) << "the kept job is not the job sent";
        // Only the owner may read a kept job or list the folder.
        EXPECT_EQ(mode_of(files[0]), 0600u);
        EXPECT_EQ(mode_of(kept), 0700u);
        EXPECT_EQ(note, "VANTORIK_PRINTER=|" + c.command + ": a print job failed (" + c.reason +
                            "); it is kept in " + files[0].string());
        EXPECT_EQ(said, note + "\n") << "the line on standard error at the printer's end";
    }
}

// The command runs once per job. "Good" has no line that starts with F, so grep fails, the && part
// is skipped and the status is 0; "First failed" matches and gives status 1.
TEST(FailedPrints, EveryFailedJobHasAFileOfItsOwnAndAJobThatPrintedNone) {
    TempTree tree;
    const fs::path kept = tree.root() / "failed-prints";
    const fs::path out = tree.root() / "PRINTED";
    SetClock clock;
    // Jobs that begin with F fail; the others print.
    HostPrinter printer(
        "|cat > '" + out.string() + "'; grep -q '^F' '" + out.string() + "' && exit 1; exit 0",
        std::nullopt, &clock);
    printer.keep_failed_jobs_in(kept);
    EXPECT_TRUE(printer.write("Good\r\n"));
    EXPECT_TRUE(printer.end_job());
    // The folder is made at the first failure, not by keep_failed_jobs_in.
    EXPECT_FALSE(fs::exists(kept)) << "nothing failed, yet the folder was made";
    printer.write("First failed\r\n");
    EXPECT_FALSE(printer.end_job());
    // Fails in the same second as the job before, so its file must take number 2.
    printer.write("Fine again? No: failed\r\n");
    EXPECT_FALSE(printer.end_job());
    // The printer reads the clock again for the next job: the name changes to 090509 and the
    // numbering starts again at 1.
    clock.t.second = 9;
    printer.write("Failed later\r\n");
    EXPECT_FALSE(printer.end_job());
    const auto files = files_in(kept);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].filename(), "VANTORIK-20260314-090500-1.prn");
    EXPECT_EQ(files[1].filename(), "VANTORIK-20260314-090500-2.prn");
    EXPECT_EQ(files[2].filename(), "VANTORIK-20260314-090509-1.prn");
    EXPECT_EQ(slurp(files[0]), "First failed\r\n");
    EXPECT_EQ(slurp(files[1]), "Fine again? No: failed\r\n");
    EXPECT_EQ(slurp(files[2]), "Failed later\r\n");
    // Notes add up over the printer's life, one for each of the three failures and none for the
    // job that printed.
    EXPECT_EQ(printer.notes().size(), 3u);
    testing::internal::CaptureStderr();
    testing::internal::GetCapturedStderr();
}

TEST(FailedPrints, AFolderThatCannotBeMadeIsSaidInTheNote) {
    TempTree tree;
    // A regular file at the folder's path makes creating the folder fail whatever the user's
    // rights, the superuser's included.
    tree.file("failed-prints", "a file where the folder would be");
    HostPrinter printer("|exit 4", std::nullopt);
    printer.keep_failed_jobs_in(tree.root() / "failed-prints");
    printer.write("Report\r\n");
    EXPECT_FALSE(printer.end_job());
    ASSERT_EQ(printer.notes().size(), 1u);
    const std::string& note = printer.notes()[0];
    // The prefix ends at the bracket, so the reason is left open: the command exits without
    // reading its input.
    EXPECT_TRUE(note.starts_with("VANTORIK_PRINTER=|exit 4: a print job failed (")) << note;
    EXPECT_NE(
        note.find(" and could not be kept: " + (tree.root() / "failed-prints").string() + ": "),
        std::string::npos)
        << note;
    testing::internal::CaptureStderr();
    testing::internal::GetCapturedStderr();
}

TEST(FailedPrints, AFileOfTheNameIsNeverReplaced) {
    TempTree tree;
    const fs::path kept = tree.dir("failed-prints");
    tree.file("failed-prints/VANTORIK-20260314-090500-1.prn", "an older job");
    std::string error;
    // Number 1 is taken, so the job goes to number 2. On failure the result is empty and error
    // holds the reason.
    const auto file = keep_print_job(kept, DateTime{2026, 3, 14, 9, 5, 0, 0}, "new job", error);
    ASSERT_TRUE(file.has_value()) << error;
    EXPECT_EQ(file->filename(), "VANTORIK-20260314-090500-2.prn");
    EXPECT_EQ(slurp(kept / "VANTORIK-20260314-090500-1.prn"), "an older job");
    EXPECT_EQ(slurp(*file), "new job");
    // Two files, the older job and the new one, show that no temporary file stays behind.
    EXPECT_EQ(files_in(kept).size(), 2u) << "a part file was left";
}

TEST(FailedPrints, AJobThatDoesNotFitLeavesNoHalfFile) {
    TempTree tree;
    const fs::path kept = tree.dir("failed-prints");
    // The file size limit and the ignored signal apply to a whole process, so they are set in a
    // child and the other tests keep theirs. With SIGXFSZ ignored, a write past the limit fails
    // with an error instead of ending the process.
    const int status = wait_status_of_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The 8192-byte job passes 1024 bytes midway, so the write
        // fails after part of the job is out.
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const auto file =
            keep_print_job(kept, DateTime{2026, 3, 14, 9, 5, 0, 0}, std::string(8192, 'x'), error);
        if (file) return 1;
        // Exit 1 means the job was reported as kept, 2 that the error text differs, 0 that both
        // are as expected.
        return error == kept.string() + ": File too large" ? 0 : 2;
    });
    EXPECT_EQ(describe_wait_status(status), "exit 0");
    EXPECT_TRUE(files_in(kept).empty()) << "a part of the job was left";
}

TEST(FailedPrints, TheFolderIsTheMachinesFromTheEnvironment) {
    struct Case {
        const char* name;
        const char* vantorik_home;  // null: unset
        const char* home;
        const char* folder;  // under the test's root
    };
    const Case cases[] = {
        {"VANTORIK_HOME", "office", "user", "office/failed-prints"},
        {"the launcher's default", nullptr, "user", "user/vantorik/failed-prints"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        // The environment and the current directory are changed in a child, so neither carries
        // over to the next case or test. Printer settings of the person running the test are
        // cleared there too.
        const int status = wait_status_of_child([&] {
            // VANTORIK_HOME is the relative path "office", which leads into the test's tree only
            // from its root. Exit 9 tells a failed chdir from a failed check.
            if (::chdir(tree.root().c_str()) != 0) return 9;
            if (c.vantorik_home != nullptr) {
                ::setenv("VANTORIK_HOME", c.vantorik_home, 1);
            } else {
                ::unsetenv("VANTORIK_HOME");
            }
            ::setenv("HOME", (tree.root() / c.home).c_str(), 1);
            ::setenv("VANTORIK_PRINTER", "|exit 1", 1);
            ::unsetenv("VANTORIK_PRINTER_STATUS");
            ::unsetenv("VANTORIK_PAPER");
            auto printer = HostPrinter::from_environment();
            printer->write("Report\r\n");
            printer->end_job();
            return files_in(tree.root() / c.folder).size() == 1 ? 0 : 1;
        });
        EXPECT_EQ(describe_wait_status(status), "exit 0");
    }
}

TEST(FailedPrints, PaperSetting) {
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        // Empty when the setting is refused.
        std::optional<Paper> paper;
    };
    const Case cases[] = {
        {"unset", std::nullopt, Paper::kLetter},
        {"letter", "letter", Paper::kLetter},
        {"a4", "a4", Paper::kA4},
        {"A4 in capitals", "A4", Paper::kA4},
        {"Letter", "Letter", Paper::kLetter},
        {"another paper", "legal", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paper_from_setting(c.setting), c.paper);
    }
    // Here the refused setting comes from the environment: exit 0 is the expected message, 2
    // another message, 1 no exception.
    const int status = wait_status_of_child([] {
        ::setenv("VANTORIK_PAPER", "legal", 1);
        try {
            HostPrinter::from_environment();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what()) == "VANTORIK_PAPER must be letter or a4, not \"legal\""
                       ? 0
                       : 2;
        }
        return 1;
    });
    EXPECT_EQ(describe_wait_status(status), "exit 0");
}

}  // namespace
}  // namespace vk::test
