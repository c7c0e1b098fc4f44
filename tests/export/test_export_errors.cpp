// What vantorik-export does with a bad command line and with shell files that are missing,
// unreadable or damaged: one line on standard error naming the fault, exit status 2, and
// nothing written, least of all to the shell's own files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "export/export_fixture.h"

namespace vk::test {

namespace {

namespace fs = std::filesystem;

// Every file of a folder with its content.
std::map<std::string, std::string> folder_files(const fs::path& folder) {
    // Sorted by name, so two snapshots compare equal whatever order the folder is read in.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = slurp(e.path());
    return files;
}

struct ExportErrors : ExportFixture {
    TempTree out_dir;
    // Writes all three shell files anew, so a test may call it again to bring back one that it
    // removed.
    void SetUp() override {
        write_files();
        log({"A103-14-199209:00:00SMITH", "**03-14-199210:30:00"});
        rates({rate_row("**", "", "    5.000")});
    }
    // Only the path: the file is not made here, because expect_refused needs the folder to be
    // empty.
    fs::path out_file() const { return out_dir.root() / "out.csv"; }
    // The run failed with status 2, one line on standard error holding `names`, nothing
    // on standard output and no output file.
    void expect_refused(const ExportRun& r, const std::string& names) {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // rfind from position 0 finds the text only at the very start, so this tests the prefix.
        EXPECT_EQ(r.err.rfind("vantorik-export: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(names), std::string::npos) << r.err;
        // Looks at the whole folder and not just at the output's name, so a partly written file
        // under another name is caught as well.
        EXPECT_TRUE(fs::is_empty(out_dir.root())) << "something was written";
    }
};

TEST_F(ExportErrors, BadCommandLines) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // The text the error line must hold, in most cases the value at fault, or the option when
        // its value is missing.
        const char* names;
    };
    // The dates cover both accepted forms, year first and month first, and a 29 February in a year
    // that has none. The identification filter is 15 characters long, one over the 14 that fit.
    const std::vector<Case> cases = {
        {"an unknown option", {"--what", "pairs", "--colour"}, "--colour"},
        {"a value missing", {"--what"}, "--what"},
        {"a bad what", {"--what", "hours"}, "hours"},
        {"a bad match mode", {"--what", "pairs", "--match", "MX"}, "MX"},
        {"a bad format", {"--what", "pairs", "--format", "xml"}, "xml"},
        {"a month 13", {"--what", "pairs", "--from", "13-01-92"}, "13-01-92"},
        {"no 30 February", {"--what", "pairs", "--thru", "1992-02-30"}, "1992-02-30"},
        {"no 29 February 1993", {"--what", "pairs", "--thru", "02-29-93"}, "02-29-93"},
        {"a date in words", {"--what", "pairs", "--from", "yesterday"}, "yesterday"},
        {"a date without its dashes", {"--what", "pairs", "--from", "031492"}, "031492"},
        {"an identification filter too long",
         {"--what", "pairs", "--id", "ABCDEFGHIJKLMNO"},
         "ABCDEFGHIJKLMNO"},
        {"nothing asked for", {}, "--what"},
        {"a chart of another kind", {"--what", "pairs", "--chart", "c.gif"}, "c.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--output", out_file().string()});
        // The last arguments are dropped for this case, so the command line holds nothing but the
        // --shell that run puts in front.
        if (c.args.empty()) args = {};
        expect_refused(run(args), c.names);
    }
}

TEST_F(ExportErrors, MissingShellFilesAreNamed) {
    struct Case {
        const char* name;
        const char* remove;
        const char* what;
    };
    for (const Case c : {Case{"no log", "VKX-L002", "pairs"}, Case{"no setup", "VK5-S001", "codes"},
                         Case{"no rate table for a bill", "VK5-S005", "bill"}}) {
        SCOPED_TRACE(c.name);
        // Brings back the file that the round before removed, so only one is missing at a time.
        SetUp();
        fs::remove(pc.vant_dir() / c.remove);
        // Taken after the removal: a missing file that the export made again would show up as a
        // difference.
        const auto before = folder_files(pc.vant_dir());
        expect_refused(run({"--what", c.what, "--output", out_file().string()}),
                       (pc.vant_dir() / c.remove).string());
        EXPECT_EQ(folder_files(pc.vant_dir()), before) << "nothing made in the shell folder";
    }
}

TEST_F(ExportErrors, NoRateTableIsNeededWithoutABill) {
    fs::remove(pc.vant_dir() / "VK5-S005");
    // Totals of hours use no rates, so the missing table must not stop this run.
    const ExportRun r = run({"--what", "people"});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(fs::exists(pc.vant_dir() / "VK5-S005")) << "the table is never made";
}

TEST_F(ExportErrors, AFolderThatIsNotThere) {
    expect_refused(run_bare({"--shell", (out_dir.root() / "nowhere").string(), "--what", "pairs"}),
                   "nowhere");
}

TEST_F(ExportErrors, AnUnreadableLog) {
    // Permission bits do not hold the superuser back, so the log would be read and the run would
    // succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    fs::permissions(pc.vant_dir() / "VKX-L002", fs::perms::none);
    expect_refused(run({"--what", "pairs", "--output", out_file().string()}), "VKX-L002");
}

TEST_F(ExportErrors, ADamagedSetupIsNamed) {
    // The setup is cut down to a single line, so the file is there and readable but ends far too
    // early.
    pc.disk.rewrite_file("VK5-S001", "\"VANTORIK\"\r\n", FileAccess::kOwnerOnly);
    expect_refused(run({"--what", "codes", "--output", out_file().string()}), "VK5-S001");
}

TEST_F(ExportErrors, AnOutputFolderThatIsNotThere) {
    const ExportRun r =
        run({"--what", "pairs", "--output", (out_dir.root() / "no/x.csv").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no/x.csv"), std::string::npos) << r.err;
}

TEST_F(ExportErrors, AFailedExportLeavesTheOldOutputAsItWas) {
    // With an output already in place, the missing log must stop the run before that file is
    // touched. expect_refused cannot be used here, as it wants an empty folder.
    out_dir.file("out.csv", "old");
    fs::remove(pc.vant_dir() / "VKX-L002");
    const ExportRun r = run({"--what", "pairs", "--output", out_file().string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(slurp(out_file()), "old");
    EXPECT_EQ(folder_files(out_dir.root()).size(), 1u) << "no part file left beside it";
}

TEST_F(ExportErrors, AnOutputCutShortByAFullDiskLeavesTheOldFileWhole) {
    // Enough pairs to fill more than the 64 KB a file may grow to in the child below.
    std::vector<std::string> lines;
    // The limit is 65536 bytes, so 3000 rows pass it once they average 22 bytes or more.
    for (int i = 0; i < 3000; ++i) {
        lines.push_back("A103-14-199209:00:00SMITH");
        lines.push_back("**03-14-199210:30:00");
    }
    log(lines);
    out_dir.file("out.csv", "old");
    // The limit holds for a whole process and could not be raised again without privilege, so it
    // is set in a child. The log and the old output are written before the fork, while this
    // process has no such limit.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A file size limit stands for a full disk: writes past it fail with EFBIG.
        ::signal(SIGXFSZ, SIG_IGN);
        // By default SIGXFSZ ends the process at the first write past the limit; ignored, it
        // leaves the write to fail with an error the export can report. Soft and hard limit are
        // the same.
        const struct rlimit limit = {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports through its exit status, 0 for the expected failure and 3 for anything
        // else. It leaves by _exit so that the fixture's destructors and the test runner's closing
        // work, copied by the fork, do not run a second time.
        const ExportRun r = run({"--what", "pairs", "--output", out_file().string()});
        ::_exit(r.status == 1 && r.err.find("out.csv") != std::string::npos ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status 1, naming the file";
    // The parent checks the files after the child has ended, when nothing can still be writing to
    // them.
    EXPECT_EQ(slurp(out_file()), "old");
    EXPECT_EQ(folder_files(out_dir.root()).size(), 1u) << "no part file left beside it";
}

TEST_F(ExportErrors, AStandardOutputThatFailsIsAFailure) {
    // A stream without a buffer is in a failed state from the start, so whatever is written to it
    // is lost and the export has to notice.
    std::ostream broken(nullptr);
    std::ostringstream err;
    const int status = logexport::run_export(
        {"--shell", folder(), "--what", "people"},
        [](const std::string&) { return std::optional<std::string>(); }, broken, err);
    // Status 1 stands for a write that failed, as in the full disk test, where the refused command
    // lines above give 2.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "vantorik-export: standard output: write failed\n");
}

TEST_F(ExportErrors, TheShellsOwnFilesAreNeverAnOutput) {
    for (const char* name : {"VKX-L002", "VK5-S001", "VK5-S005"}) {
        SCOPED_TRACE(name);
        // Taken before any link is made and compared after the links are removed, so the links
        // themselves make no difference.
        const auto before = folder_files(pc.vant_dir());
        for (const char* option : {"--output", "--chart"}) {
            std::vector<std::string> args = {"--what", "pairs", option,
                                             (pc.vant_dir() / name).string()};
            if (std::string(option) == "--chart")
                args = {option, (pc.vant_dir() / name).string() + ".png"};
            if (std::string(option) == "--chart") {
                // A chart must end in .png: a link of that name to the file stands for it.
                fs::create_symlink(pc.vant_dir() / name,
                                   pc.vant_dir() / (std::string(name) + ".png"));
            }
            // The shell file is reached directly as the output and through a link as the chart, so
            // comparing the names alone would not be enough to refuse both.
            const ExportRun r = run(args);
            EXPECT_EQ(r.status, 2) << option;
            EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
            if (std::string(option) == "--chart")
                fs::remove(pc.vant_dir() / (std::string(name) + ".png"));
        }
        EXPECT_EQ(folder_files(pc.vant_dir()), before);
    }
}

TEST_F(ExportErrors, AMissingRateTableIsNeverMadeByAnOutput) {
    fs::remove(pc.vant_dir() / "VK5-S005");
    // On a disk that tells case apart the second name is another file, yet it must be refused too,
    // and the error gives the shell's own spelling for both.
    for (const char* name : {"VK5-S005", "vk5-s005"}) {
        SCOPED_TRACE(name);
        const ExportRun r = run({"--what", "pairs", "--output", (pc.vant_dir() / name).string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("VK5-S005"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(pc.vant_dir() / name));
    }
}

TEST_F(ExportErrors, TheShellFilesAreOnlyRead) {
    const auto before = folder_files(pc.vant_dir());
    // Equal content would not reveal a file that was rewritten with the same bytes, so the times
    // of the last write are kept as well.
    std::map<std::string, fs::file_time_type> times;
    for (const auto& [name, text] : before) times[name] = fs::last_write_time(pc.vant_dir() / name);
    // Each kind of output is run together with a chart, so reading for both is covered.
    for (const char* what : {"pairs", "codes", "people", "bill"}) {
        EXPECT_EQ(run({"--what", what, "--chart", (out_dir.root() / "c.svg").string()}).status, 0);
    }
    EXPECT_EQ(folder_files(pc.vant_dir()), before);
    for (const auto& [name, time] : times)
        EXPECT_EQ(fs::last_write_time(pc.vant_dir() / name), time) << name;
}

TEST_F(ExportErrors, HelpAndVersion) {
    // No --shell is given and the environment is empty, so neither option may depend on finding a
    // shell folder.
    const ExportRun help = run_bare({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: vantorik-export", 0), 0u);
    EXPECT_NE(help.out.find("--what"), std::string::npos);
    const ExportRun version = run_bare({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vantorik-export ") + VK_VERSION + "\n");
}

TEST_F(ExportErrors, TheDefaultShellFolder) {
    // Makes a lookup over a fixed set of variables. The inner lambda holds its own copy, because
    // the parameter is gone once the outer one returns.
    const auto env = [](std::map<std::string, std::string> vars) {
        return [vars](const std::string& name) -> std::optional<std::string> {
            const auto it = vars.find(name);
            if (it == vars.end()) return std::nullopt;
            return it->second;
        };
    };
    // The most specific variable wins. HOME alone leads to vantorik/C below it, VANTORIK_HOME
    // takes the place of the folder that holds C, and VANTORIK_DRIVE_C takes the place of C
    // itself; VANT is added in each case.
    EXPECT_EQ(logexport::default_shell_folder(env({{"HOME", "/home/u"}})),
              fs::path("/home/u/vantorik/C/VANT"));
    EXPECT_EQ(logexport::default_shell_folder(env({{"HOME", "/home/u"}, {"VANTORIK_HOME", "/m"}})),
              fs::path("/m/C/VANT"));
    EXPECT_EQ(logexport::default_shell_folder(
                  env({{"VANTORIK_HOME", "/m"}, {"VANTORIK_DRIVE_C", "/drive"}})),
              fs::path("/drive/VANT"));
}

}  // namespace
}  // namespace vk::test
