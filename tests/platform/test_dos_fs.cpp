/*
 * Checks the DOS file layer against real host folders. A test builds a temporary tree, makes a
 * DosFs over a drive map and a host current directory, passes DOS paths in, and then compares both
 * the answer or DosErrorCode and what is left on the host. Many tests run a table of cases through
 * one loop, with SCOPED_TRACE naming the case that fails. Disk faults are set on the DosFs object
 * itself, so the order of the writes in those tests is part of the check. Checks that need an
 * ordinary user's rights or a memory limit run in a child process and report through its exit
 * status.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/dos_fs.h"
#include "platform/dos_stream.h"
#include "support/child_process.h"
#include "support/dos_errors.h"
#include "support/large_files.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Lists one level only, dot files included. Comparing the whole set, rather than asking for one
// name, also catches a temporary file or a stray new entry left behind by an operation.
std::set<std::string> entries_of(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// stat follows links, so for a link this is the mode of its target. The mask drops the file type
// bits, which lets a result be compared with a plain 0600. When stat fails the test is marked as
// failed and the zeroed struct gives 0.
mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// A path in normal form without a trailing separator, so "C/." and "C" compare equal.
fs::path normal(const fs::path& p) {
    // "C/." normalizes to "C/", whose last component is empty, so parent_path is taken to give
    // "C". A path that already ends in a name is returned as it is.
    fs::path n = p.lexically_normal();
    return n.has_filename() ? n : n.parent_path();
}

// Compares whole components, not characters, so "/t/CD" does not lie within "/t/C". A folder lies
// within itself. The test is on the text alone and resolves no links. Pass outer without a
// trailing separator, since that adds an empty last component which inner would have to match.
bool lies_within(const fs::path& inner, const fs::path& outer) {
    const fs::path a = inner.lexically_normal();
    const fs::path b = outer.lexically_normal();
    // The four-iterator form stops at the shorter path, so an inner path with fewer components
    // than outer is not read past its end.
    auto [mismatch_outer, mismatch_inner] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return mismatch_outer == b.end();
}

// The exit code of a child that could not leave the superuser's rights behind.
constexpr int kStillPrivileged = 77;

// Drops the superuser's rights in a child, where permissions bind as for any user.
bool become_ordinary_user() {
    // Without superuser rights there is nothing to drop, and permissions already bind.
    if (::geteuid() != 0) return true;
    constexpr gid_t kNobodyGroup = 65534;
    constexpr uid_t kNobody = 65534;
    // The order matters: changing the groups needs the rights that setuid gives away, so setuid
    // comes last. The first call that fails ends the chain with false. The change cannot be undone
    // in the process that makes it, so call this only in a child.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobodyGroup) == 0 && ::setuid(kNobody) == 0;
}

// Drive C with C:\VANT as the current directory, drive D beside it, and a file outside
// both that no DOS path may reach.
class DosFsTest : public ::testing::Test {
  protected:
    DosFsTest() {
        tree.dir("C/VANT");
        tree.dir("D");
        // The file sits beside C and D, exactly one level above both drive roots, so a single
        // dot-dot that is not stopped at a root would land on it.
        tree.file("SECRET.TXT", "outside");
        drives.set('C', tree.root() / "C");
        drives.set('D', tree.root() / "D");
    }
    // Every call builds a separate object with C:\VANT as its current directory. A test that sets
    // faults() keeps the object in a local and works through that one.
    DosFs disk() const { return DosFs(drives, tree.root() / "C" / "VANT"); }
    fs::path drive_c() const { return tree.root() / "C"; }
    fs::path vant() const { return tree.root() / "C" / "VANT"; }

    TempTree tree;
    DriveMap drives;
};

TEST_F(DosFsTest, CanonicalFormsFollowDosRules) {
    struct Case {
        const char* name;
        // A std::string and not a character pointer, so that a case can hold a NUL byte.
        std::string dos;
        // nullopt means that the path is refused and has no canonical form.
        std::optional<std::string> canonical;
    };
    // The conversion works on text alone: hardly any of these files exist in the tree.
    // "C:/A/./B/../C" drops ".", lets ".." cancel B, and leaves C:\A\C. A ".." at the root is
    // discarded, so "..\..\..\X" from C:\VANT becomes C:\X. Only the drive letter is put in upper
    // case. D has no current directory of its own here, so D:FILE starts at its root. The NUL case
    // passes its length, 6, because the literal would otherwise end after "C:\A".
    const Case cases[] = {
        {"bare name in the current directory", "VK5-S001", "C:\\VANT\\VK5-S001"},
        {"case kept as written", "c:\\vant\\Setup.dat", "C:\\vant\\Setup.dat"},
        {"rooted path on the current drive", "\\DATA\\X.DAT", "C:\\DATA\\X.DAT"},
        {"relative path", "SUB\\X.DAT", "C:\\VANT\\SUB\\X.DAT"},
        {"slash as separator", "C:/A/./B/../C", "C:\\A\\C"},
        {"parent of the current directory", "..\\X", "C:\\X"},
        {"dot-dot never climbs above the root", "C:\\..\\..\\etc\\passwd", "C:\\etc\\passwd"},
        {"one dot-dot at the root", "C:\\..\\X", "C:\\X"},
        {"dot-dot from the current directory stops at the root", "..\\..\\..\\X", "C:\\X"},
        {"doubled separators", "C:\\A\\\\B//C", "C:\\A\\B\\C"},
        {"trailing dot dropped", "FILE.", "C:\\VANT\\FILE"},
        {"other drive relative to its root", "D:FILE", "D:\\FILE"},
        {"lower-case drive letter", "d:\\", "D:\\"},
        {"empty path is the current directory", "", "C:\\VANT"},
        {"drive alone is its current directory", "C:", "C:\\VANT"},
        {"current directory's parent is the root", "C:\\VANT\\..", "C:\\"},
        {"drive without a host folder", "E:\\X", std::nullopt},
        {"not a drive letter", "1:\\X", std::nullopt},
        {"a name of three dots", "C:\\...\\X", std::nullopt},
        {"a name of four dots", "....", std::nullopt},
        {"NUL inside a name", std::string("C:\\A\0B", 6), std::nullopt},
    };
    const DosFs fs_ = disk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs_.canonical(c.dos), c.canonical);
    }
}

TEST_F(DosFsTest, ComponentsMatchHostEntriesWithoutRegardToCase) {
    tree.file("C/VANT/Setup.Dat", "x");
    tree.dir("C/Data/Sub");
    tree.file("C/Data/Sub/Rates.Tbl", "x");
    // These two names differ only in case, so the test needs a host file system that tells upper
    // from lower case.
    tree.file("C/VANT/readme.txt", "lower");
    tree.file("C/VANT/README.TXT", "upper");
    tree.file("C/VANT/NotADir", "x");
    tree.dir("C/etc");
    struct Case {
        const char* name;
        std::string dos;
        // nullopt means that no host path may be given.
        std::optional<fs::path> host;  // relative to drive C
    };
    // The last component may be absent, as long as the folder before it exists: NEW.DAT yields a
    // path, NOPE\X.DAT does not. "ReadMe.Txt" is spelled like neither readme file, so byte order
    // decides: R is 52h and r is 72h, which puts README.TXT first. The etc/passwd case ends in the
    // folder etc of drive C, since both dot-dots are dropped at the drive's root.
    const Case cases[] = {
        {"file in upper case", "SETUP.DAT", fs::path("VANT/Setup.Dat")},
        {"every component folded", "c:\\DATA\\sub\\RATES.TBL", fs::path("Data/Sub/Rates.Tbl")},
        {"new file keeps the name as written", "NEW.DAT", fs::path("VANT/NEW.DAT")},
        {"new file in a matched folder", "\\data\\NEW.DAT", fs::path("Data/NEW.DAT")},
        {"exact spelling preferred (lower)", "readme.txt", fs::path("VANT/readme.txt")},
        {"exact spelling preferred (upper)", "README.TXT", fs::path("VANT/README.TXT")},
        {"several matches: the first in byte order", "ReadMe.Txt", fs::path("VANT/README.TXT")},
        {"root of the drive", "C:\\", fs::path(".")},
        {"missing folder on the way", "C:\\NOPE\\X.DAT", std::nullopt},
        {"a file where a folder should be", "NOTADIR\\X", std::nullopt},
        {"dot-dot above the root stays inside", "C:\\..\\..\\etc\\passwd", fs::path("etc/passwd")},
    };
    const DosFs fs_ = disk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = fs_.host_path(c.dos);
        if (!c.host) {
            EXPECT_EQ(got, std::nullopt);
        } else {
            // An ASSERT, because the next line reads the optional. It leaves the whole test, so
            // the cases after a failing one do not run.
            ASSERT_TRUE(got.has_value());
            // Both sides are normalized because the root case builds its expected path as the
            // drive folder plus ".".
            EXPECT_EQ(normal(*got), normal(drive_c() / *c.host));
        }
    }
}

TEST_F(DosFsTest, NoPathReachesOutsideItsDrive) {
    // The list mixes climbs that stop at the root, such as C:\..\..\SECRET.TXT turning into
    // C:\SECRET.TXT, with names of three or four dots, which have no canonical form at all.
    // Neither kind may find the file of the same name one level up.
    const std::string hostile[] = {
        "..\\..\\SECRET.TXT",       "C:\\..\\..\\SECRET.TXT",
        "C:..\\..\\..\\SECRET.TXT", "/../../SECRET.TXT",
        "\\\\..\\\\..\\SECRET.TXT", "C:\\VANT\\..\\..\\..\\SECRET.TXT",
        "...\\SECRET.TXT",          "....\\..\\SECRET.TXT",
        "C:\\.../SECRET.TXT",       "D:..\\SECRET.TXT",
        "D:\\..\\SECRET.TXT",       "..\\.\\..\\SECRET.TXT",
        "C:\\VANT\\..\\..\\",       "C:\\..",
        "VANT\\..\\..\\..\\..",
    };
    DosFs fs_ = disk();
    for (const auto& dos : hostile) {
        SCOPED_TRACE(dos);
        // Either no path or a path inside a drive is accepted. D counts as well as C, because
        // D:..\SECRET.TXT resolves to the root of D.
        if (auto host = fs_.host_path(dos)) {
            EXPECT_TRUE(lies_within(*host, drive_c()) || lies_within(*host, tree.root() / "D"))
                << *host;
        }
        EXPECT_FALSE(fs_.find_first(dos));
        // Any error will do, since the reason differs: some paths name a file missing from the
        // drive, some are bad names, and C:\.. is a folder.
        EXPECT_TRUE(error_of([&] { (void)fs_.read_file(dos); }).has_value());
    }
    EXPECT_EQ(slurp(tree.root() / "SECRET.TXT"), "outside");
}

// One rule for every host link: a path whose host target lies outside its drive's folder
// is refused, whether the target exists or not, through a link to a file or to a folder.
TEST_F(DosFsTest, LinksOutOfTheDriveAreAccessDeniedForEveryOperation) {
    tree.file("ELSEWHERE/X", "theirs");
    fs::create_symlink(tree.root() / "SECRET.TXT", vant() / "VKX-L001");
    fs::create_symlink(tree.root() / "ELSEWHERE", drive_c() / "LINK");
    // The link text is resolved from C/VANT, so two steps up reach the root of the tree. ELSEWHERE
    // exists but NEW does not, which gives a link whose target is both outside and missing.
    fs::create_symlink("../../ELSEWHERE/NEW", vant() / "DANGLING");
    DosFs fs_ = disk();
    struct Case {
        const char* name;
        // The lambdas return nothing, so reads and writes share one table. They hold fs_ by
        // reference, so it has to be declared before the table and outlive it.
        std::function<void()> op;
    };
    const Case cases[] = {
        {"read through a file link", [&] { (void)fs_.read_file("VKX-L001"); }},
        {"rewrite through a file link", [&] { fs_.rewrite_file("VKX-L001", " 4 \r\n"); }},
        {"append through a file link", [&] { fs_.append_file("VKX-L001", "line\r\n"); }},
        {"touch through a file link", [&] { fs_.touch_file("VKX-L001"); }},
        {"delete a file link", [&] { fs_.delete_file("VKX-L001"); }},
        {"rename a file link", [&] { fs_.rename_file("VKX-L001", "OTHER"); }},
        {"read through a folder link", [&] { (void)fs_.read_file("C:\\LINK\\X"); }},
        {"rewrite through a folder link", [&] { fs_.rewrite_file("C:\\LINK\\X", "mine"); }},
        {"new file through a folder link", [&] { fs_.rewrite_file("C:\\LINK\\VKX-L001", "x"); }},
        {"append through a folder link", [&] { fs_.append_file("C:\\LINK\\VKX-L002", "x"); }},
        {"rename into a folder link", [&] { fs_.rename_file("C:\\LINK\\X", "C:\\Y"); }},
        {"rewrite through a dangling link", [&] { fs_.rewrite_file("DANGLING", "x"); }},
        {"append through a dangling link", [&] { fs_.append_file("DANGLING", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of(c.op), DosErrorCode::kAccessDenied);
    }
    // The queries refuse the same links without throwing: find_first answers false and host_path
    // gives no path.
    EXPECT_FALSE(fs_.find_first("VKX-L001"));
    EXPECT_FALSE(fs_.find_first("C:\\LINK\\X"));
    EXPECT_FALSE(fs_.host_path("C:\\LINK\\X").has_value());
    EXPECT_EQ(slurp(tree.root() / "SECRET.TXT"), "outside");
    // X is still the only entry, so none of the new names tried through LINK or DANGLING, nor a
    // temporary file for them, was made outside the drive.
    EXPECT_EQ(entries_of(tree.root() / "ELSEWHERE"), std::set<std::string>{"X"});
    EXPECT_EQ(slurp(tree.root() / "ELSEWHERE" / "X"), "theirs");
    // Delete and rename would act on the link itself and not on its target, yet they are refused
    // by the same rule, so the link must still stand.
    EXPECT_TRUE(fs::is_symlink(vant() / "VKX-L001"));
}

// The current directory's folders are resolved once; a rename by the program may change
// one, and a link then standing at the old name must be followed afresh.
TEST_F(DosFsTest, AFolderTheProgramRenamedIsResolvedAfresh) {
    // The two notes share a name but not their text, so what is read tells which folder was
    // reached.
    tree.file("C/VANT/NOTE.TXT", "mine");
    tree.file("ELSEWHERE/NOTE.TXT", "theirs");
    DosFs fs_ = disk();
    // This read comes before the rename so that the current directory has already been used once
    // and a remembered result could be out of date.
    EXPECT_EQ(fs_.read_file("NOTE.TXT"), "mine");
    // rename_file takes a folder here, and this folder is the current directory itself.
    fs_.rename_file("C:\\VANT", "C:\\OLD");
    // The name VANT is free after the rename, so the link can take its place. NOTE.TXT still means
    // C:\VANT\NOTE.TXT, but that path now leads out of the drive and must be refused like any
    // other such link.
    fs::create_symlink(tree.root() / "ELSEWHERE", vant());
    EXPECT_EQ(error_of([&] { (void)fs_.read_file("NOTE.TXT"); }), DosErrorCode::kAccessDenied);
    EXPECT_FALSE(fs_.host_path("NOTE.TXT").has_value());
    // The file itself has only moved with its folder and stays readable under the new name.
    EXPECT_EQ(fs_.read_file("C:\\OLD\\NOTE.TXT"), "mine");
}

TEST_F(DosFsTest, FindFirstSeesNormalFilesOnly) {
    tree.file("C/VANT/VK5-B010.EXE", "x");
    tree.dir("C/VANT/SUBDIR");
    tree.file("C/REAL.DAT", "x");
    fs::create_symlink(drive_c() / "REAL.DAT", vant() / "LINKED.DAT");
    fs::create_symlink(drive_c() / "VANT" / "SUBDIR", vant() / "DIRLINK");
    fs::create_symlink(drive_c() / "GONE.DAT", vant() / "DANGLING.DAT");
    // An ASSERT, because without the FIFO its case would still come out false, merely for a
    // missing file, and would prove nothing.
    ASSERT_EQ(::mkfifo((vant() / "PIPE.DAT").c_str(), 0600), 0);
    // The pattern "*hidden" would match this name letter for letter, so only the rule for dot
    // files can keep it out.
    tree.file("C/VANT/.hidden", "x");
    struct Case {
        const char* name;
        const char* pattern;
        bool found;
    };
    // False covers both a name that leads nowhere and one that leads to something other than a
    // regular file. Links are judged by their target. Even a missing folder or drive gives false
    // and not an exception, unlike read_file.
    const Case cases[] = {
        {"regular file", "VK5-B010.EXE", true},
        {"regular file in other case", "vk5-b010.exe", true},
        {"full path", "C:\\VANT\\VK5-B010.EXE", true},
        {"link to a regular file", "LINKED.DAT", true},
        {"folder", "SUBDIR", false},
        {"link to a folder", "DIRLINK", false},
        {"dangling link", "DANGLING.DAT", false},
        {"FIFO is a device, not a file", "PIPE.DAT", false},
        {"missing file", "NOPE.EXE", false},
        {"missing folder", "C:\\NOPE\\VK5-B010.EXE", false},
        {"missing drive", "E:\\VK5-B010.EXE", false},
        {"folder name itself", "C:\\VANT", false},
        {"root", "C:\\", false},
        {"host dot file is hidden from wildcards", "*hidden", false},
    };
    const DosFs fs_ = disk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs_.find_first(c.pattern), c.found);
    }
}

TEST_F(DosFsTest, FindFirstMatchesDosWildcards) {
    tree.file("C/VANT/SETUP.DAT", "x");
    // A name without a dot, to show that the dot in README.* may match nothing at the end of a
    // name.
    tree.file("C/VANT/README", "x");
    tree.dir("C/VANT/ARCHIVE");
    tree.file("C/LOGS/LOG.2024.OLD", "x");
    // A name made of one repeated pair, so that a star which settles for the first match has to
    // move on. *B*B*B uses up its three Bs and matches; *B*B*B*B asks for a fourth and does not.
    // *BA fails because the name ends in AB.
    tree.file("C/LOGS/ABABAB", "x");
    struct Case {
        const char* pattern;
        bool found;
    };
    // A "?" may match nothing at the end of the name or before a dot: SETUP?.DAT and SETUP.DAT?
    // both find SETUP.DAT. Elsewhere it takes exactly one character, so S?UP.DAT fails, and so
    // does ABABA?B against ABABAB, which would match if the "?" could be empty. It does not stand
    // for a dot: *2024?OLD misses LOG.2024.OLD. C:\*.* is false because the root holds only
    // folders, and ARCH* because ARCHIVE is one.
    const Case cases[] = {
        {"*.DAT", true},
        {"*.dat", true},
        {"SET*.D?T", true},
        {"S?TUP.DAT", true},
        {"SETUP?.DAT", true},
        {"SETUP.DA?", true},
        {"SETUP.DAT?", true},
        {"SETUPX?.DAT", false},
        {"*.XYZ", false},
        {"*.*", true},
        {"README.*", true},
        {"READ*", true},
        {"ARCH*", false},
        {"S??UP.DAT", true},
        {"S?UP.DAT", false},
        {"?", false},
        {"*", true},
        {"C:\\VANT\\*.DAT", true},
        {"C:\\*.*", false},
        // Several dots, several stars, "?" beside a star.
        {"\\LOGS\\*.OLD", true},
        {"\\LOGS\\LOG.*", true},
        {"\\LOGS\\*.2024.*", true},
        {"\\LOGS\\L*G.2*.O?D", true},
        {"\\LOGS\\*.*.*", true},
        {"\\LOGS\\LOG.????.OLD", true},
        {"\\LOGS\\LOG.???.OLD", false},
        {"\\LOGS\\*?.OLD", true},
        {"\\LOGS\\*2024?OLD", false},
        {"\\LOGS\\**.OLD", true},
        {"\\LOGS\\*AB", true},
        {"\\LOGS\\*BA", false},
        {"\\LOGS\\*B*B*B", true},
        {"\\LOGS\\*B*B*B*B", false},
        {"\\LOGS\\A*A*AB", true},
        {"\\LOGS\\ABABAB?", true},
        {"\\LOGS\\ABABAB.?", true},
        {"\\LOGS\\ABABA?B", false},
    };
    const DosFs fs_ = disk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(fs_.find_first(c.pattern), c.found);
    }
}

TEST_F(DosFsTest, WildcardSearchTakesLittleTimeWhateverThePattern) {
    // Long runs of one letter are the hard case for stars: a matcher that tries every way of
    // sharing 200 As among ten stars would hardly finish.
    tree.file("C/LONG/" + std::string(200, 'A'), "x");
    // Only this name ends in B, so it alone can satisfy the one pattern that is expected to match.
    // The search has to get that right and not merely give up early.
    tree.file("C/LONG/" + std::string(199, 'A') + "B", "x");
    struct Case {
        const char* pattern;
        bool found;
    };
    const Case cases[] = {
        {"C:\\LONG\\******VK5-B000.EXE", false},
        {"C:\\LONG\\*A*A*A*A*A*A*A*A*A*A*C", false},
        {"C:\\LONG\\*A*A*A*A*A*A*A*A*A*A*B", true},
        {"C:\\LONG\\*?*?*?*?*?*?*?*?*?*.X", false},
    };
    const DosFs fs_ = disk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The answer comes back as the child's exit code, 1 for found and 0 for not found. Any
        // other ending of the child fails the comparison as well.
        const int status = wait_status_of_child([&] { return fs_.find_first(c.pattern) ? 1 : 0; });
        EXPECT_EQ(describe_wait_status(status), c.found ? "exit 1" : "exit 0");
    }
}

TEST_F(DosFsTest, AFileOperationMeansTheFileBesideAFolderOfTheSameName) {
    // The folder is spelled exactly like the name asked for and the file is not. The exact
    // spelling would normally win, so this shows that for a file operation the kind of entry
    // counts before the spelling.
    tree.dir("C/SUB/DIRX");
    tree.file("C/SUB/dirx", "the file");
    tree.file("C/SUB2/Data/FILE.TXT", "inside");
    // The reverse arrangement: here the file has the exact spelling and the folder Data differs in
    // case. \SUB2\DATA must mean the file when it comes last and the folder when more of the path
    // follows.
    tree.file("C/SUB2/DATA", "a file");
    DosFs fs_ = disk();
    EXPECT_TRUE(fs_.find_first("\\SUB\\DIRX"));
    EXPECT_EQ(fs_.read_file("\\SUB\\DIRX"), "the file");
    EXPECT_EQ(fs_.host_path("\\SUB\\DIRX"), drive_c() / "SUB" / "dirx");
    fs_.rewrite_file("\\SUB\\DIRX", "rewritten");
    fs_.append_file("\\SUB\\DIRX", "+");
    EXPECT_EQ(slurp(drive_c() / "SUB" / "dirx"), "rewritten+");
    // A folder on the way is the folder, whatever is spelled more like the name.
    EXPECT_TRUE(fs_.find_first("\\SUB2\\DATA\\FILE.TXT"));
    EXPECT_TRUE(fs_.find_first("\\SUB2\\DATA\\*.TXT"));
    EXPECT_EQ(fs_.read_file("\\SUB2\\DATA\\FILE.TXT"), "inside");
    EXPECT_EQ(fs_.read_file("\\SUB2\\DATA"), "a file");
    // The delete must also pick the file. The folder with the closer spelling stays.
    fs_.delete_file("\\SUB\\DIRX");
    EXPECT_FALSE(fs::exists(drive_c() / "SUB" / "dirx"));
    EXPECT_TRUE(fs::is_directory(drive_c() / "SUB" / "DIRX"));
}

TEST_F(DosFsTest, ControlBytesInANameAreBadFileName) {
    tree.file("C/VANT/GOOD.DAT", "good");
    // The bytes are all below 20h. One case has its control byte in the folder part, and it still
    // gives kBadFileName, not the kPathNotFound of a missing folder. The last name needs its
    // length, 8, to carry the NUL and what follows it.
    const std::string names[] = {
        "A\nB.DAT",       "LINE\r.DAT",        "TAB\t.DAT",  "\x01.DAT",
        "ESC\x1b[2J.DAT", "C:\\SUB\nX\\F.DAT", "UNIT\x1f.S", std::string("NUL\0.DAT", 8),
    };
    DosFs fs_ = disk();
    const auto before = entries_of(vant());
    for (const auto& name : names) {
        // PrintToString escapes the control bytes, so the trace stays readable.
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(fs_.canonical(name), std::nullopt);
        EXPECT_EQ(fs_.host_path(name), std::nullopt);
        EXPECT_FALSE(fs_.find_first(name));
        EXPECT_EQ(error_of([&] { (void)fs_.read_file(name); }), DosErrorCode::kBadFileName);
        EXPECT_EQ(error_of([&] { fs_.rewrite_file(name, "x"); }), DosErrorCode::kBadFileName);
        EXPECT_EQ(error_of([&] { fs_.append_file(name, "x"); }), DosErrorCode::kBadFileName);
        EXPECT_EQ(error_of([&] { fs_.touch_file(name); }), DosErrorCode::kBadFileName);
        EXPECT_EQ(error_of([&] { fs_.delete_file(name); }), DosErrorCode::kBadFileName);
        // GOOD.DAT exists, so the error can only come from the target name. The next check swaps
        // the roles and puts the bad name first.
        EXPECT_EQ(error_of([&] { fs_.rename_file("GOOD.DAT", name); }), DosErrorCode::kBadFileName);
        EXPECT_EQ(error_of([&] { fs_.rename_file(name, "OTHER.DAT"); }),
                  DosErrorCode::kBadFileName);
    }
    // Neither a bad name nor some cleaned-up form of it may have become a file, and GOOD.DAT must
    // not have been renamed.
    EXPECT_EQ(entries_of(vant()), before);
    EXPECT_EQ(entries_of(drive_c()), (std::set<std::string>{"VANT"}));
}

TEST_F(DosFsTest, NamesAreInThePcCharacterSetAndUtf8OnTheHost) {
    tree.file("C/VANT/caf\u00e9.txt", "coffee");
    tree.file("C/M\u00dcNCHEN/F.TXT", "city");
    DosFs fs_ = disk();
    // 82h is e acute, 90h capital E acute, 9Ah capital U umlaut in the PC character set.
    EXPECT_EQ(fs_.read_file("CAF\x82.TXT"), "coffee");
    // The e acute is one character in DOS terms but two bytes in UTF-8 on the host. A single "?"
    // has to cover it, so matching must go by characters and not by host bytes.
    EXPECT_TRUE(fs_.find_first("CAF?.TXT"));
    EXPECT_TRUE(fs_.find_first("caf\x82.*"));
    EXPECT_EQ(fs_.read_file("C:\\M\x9aNCHEN\\F.TXT"), "city");
    // No such file exists yet, so the name is made on the host, with each 90h turned into a
    // capital E acute in UTF-8.
    fs_.rewrite_file("R\x90SUM\x90.TXT", "cv");
    EXPECT_EQ(slurp(vant() / "R\u00c9SUM\u00c9.TXT"), "cv");
    // Only the plain letters change case here; both spellings use 90h.
    EXPECT_EQ(fs_.read_file("r\x90sum\x90.txt"), "cv");
    EXPECT_EQ(entries_of(vant()), (std::set<std::string>{"R\u00c9SUM\u00c9.TXT", "caf\u00e9.txt"}));
}

TEST(DosFsCurrentDirectory, HostFolderNamesShowInThePcCharacterSet) {
    TempTree tree;
    tree.file("C/CAF\u00c9/HERE.DAT", "here");
    // The PC character set has no CJK characters: the name shows as "??", and bare names
    // still open in the folder.
    tree.file("C/\u5de5\u4f5c/HERE.DAT", "there");
    DriveMap drives;
    drives.set('C', tree.root() / "C");
    const DosFs accented(drives, tree.root() / "C" / "CAF\u00c9");
    EXPECT_EQ(accented.current_directory(), "C:\\CAF\x90");
    EXPECT_EQ(accented.read_file("HERE.DAT"), "here");
    EXPECT_EQ(accented.read_file("C:\\CAF\x90\\HERE.DAT"), "here");
    DosFs foreign(drives, tree.root() / "C" / "\u5de5\u4f5c");
    // Two question marks, one for each character, although each takes three bytes in the host
    // name.
    EXPECT_EQ(foreign.current_directory(), "C:\\??");
    // The question marks cannot be turned back into the host's name. A bare name therefore has to
    // open through the host folder that the object was given, not through this canonical text.
    EXPECT_EQ(foreign.canonical("HERE.DAT"), "C:\\??\\HERE.DAT");
    EXPECT_EQ(foreign.read_file("HERE.DAT"), "there");
    EXPECT_TRUE(foreign.find_first("HERE.DAT"));
    foreign.rewrite_file("NEW.DAT", "new");
    EXPECT_EQ(slurp(tree.root() / "C" / "\u5de5\u4f5c" / "NEW.DAT"), "new");
}

TEST_F(DosFsTest, ReadFileReturnsEveryByteOrTheDosError) {
    // The length is given because the text holds a NUL: 8 + 8 bytes for the two lines, then 1Ah,
    // the NUL and "end" make 21. DOS programs take 1Ah as the end of a text file, so its presence
    // shows that the read does not stop there.
    const std::string content("line 1\r\nline 2\r\n\x1a\0end", 21);
    tree.file("C/VANT/DATA.TXT", content);
    tree.dir("C/VANT/FOLDER");
    const DosFs fs_ = disk();
    EXPECT_EQ(fs_.read_file("data.txt"), content);
    EXPECT_EQ(fs_.read_file("C:\\VANT\\DATA.TXT"), content);

    struct Case {
        const char* name;
        const char* dos;
        DosErrorCode code;
    };
    // kFileNotFound means that the folder exists and only the last name is missing. A missing
    // folder or drive gives kPathNotFound. A folder in place of a file gives kAccessDenied.
    const Case cases[] = {
        {"absent file", "NONE.TXT", DosErrorCode::kFileNotFound},
        {"missing folder", "C:\\NOPE\\DATA.TXT", DosErrorCode::kPathNotFound},
        {"missing drive", "E:\\DATA.TXT", DosErrorCode::kPathNotFound},
        {"a folder", "FOLDER", DosErrorCode::kAccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of([&] { (void)fs_.read_file(c.dos); }), c.code);
    }
    try {
        (void)fs_.read_file("NONE.TXT");
    } catch (const DosError& e) {
        // The error carries the name as the caller wrote it, not its canonical form
        // C:\VANT\NONE.TXT.
        EXPECT_EQ(e.file(), "NONE.TXT");
        EXPECT_STREQ(e.what(), "File not found in NONE.TXT");
    }
}

TEST_F(DosFsTest, ReadFileWithoutPermissionIsAccessDenied) {
    const auto p = tree.file("C/VANT/LOCKED.TXT", "x");
    fs::permissions(p, fs::perms::none);
    // The ordinary user must be able to pass through the root of the tree. Otherwise the refusal
    // could come from there and say nothing about the file's own mode.
    fs::permissions(tree.root(), static_cast<fs::perms>(0755));
    const DosFs fs_ = disk();
    // The superuser can read a file of any mode, so the read runs in a child that first gives up
    // those rights. The parent keeps its own.
    const int status = wait_status_of_child([&] {
        if (!become_ordinary_user()) return kStillPrivileged;
        return error_of([&] { (void)fs_.read_file("LOCKED.TXT"); }) == DosErrorCode::kAccessDenied
                   ? 0
                   : 1;
    });
    // A child that could not change user proves nothing either way, so the test is skipped and not
    // failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kStillPrivileged) {
        GTEST_SKIP() << "cannot run as an ordinary user";
    }
    EXPECT_EQ(describe_wait_status(status), "exit 0");
}

TEST_F(DosFsTest, RewriteFileReplacesTheMatchedFile) {
    tree.file("C/VANT/setup.dat", "old content");
    DosFs fs_ = disk();
    fs_.rewrite_file("SETUP.DAT", "new");
    EXPECT_EQ(slurp(vant() / "setup.dat"), "new");
    // The host spelling survives the rewrite, and no second file SETUP.DAT appears beside it.
    EXPECT_EQ(entries_of(vant()), std::set<std::string>{"setup.dat"});

    fs_.rewrite_file("C:\\VANT\\FRESH.DAT", "made\r\n");
    EXPECT_EQ(slurp(vant() / "FRESH.DAT"), "made\r\n");
    // Empty content is a valid rewrite and makes a file of no bytes.
    fs_.rewrite_file("EMPTY.DAT", "");
    EXPECT_EQ(slurp(vant() / "EMPTY.DAT"), "");
}

TEST_F(DosFsTest, RewriteFileKeepsPermissionsOfAnExistingFile) {
    const auto p = tree.file("C/VANT/SETUP.DAT", "old");
    // 0604 is neither the 0644 nor the 0600 that new files get, so finding it afterwards shows
    // that the old mode was carried over and not set anew.
    fs::permissions(p, static_cast<fs::perms>(0604));
    DosFs fs_ = disk();
    fs_.rewrite_file("SETUP.DAT", "newer", FileAccess::kShared);
    EXPECT_EQ(mode_of(p), 0604u);
}

// A kill between a rewrite's writing and its rename leaves the temporary file; the next
// rewrite of the same file clears it away, and nothing else.
TEST_F(DosFsTest, RewriteRemovesStaleTemporariesOfTheSameFile) {
    tree.file("C/VANT/VK5-S001", "old");
    // A temporary is named ".~", the file's name, a dot and six characters, here capitals and
    // digits. This one and the next fit that form for VK5-S001 and must go.
    tree.file("C/VANT/.~VK5-S001.AB12CD", "half a setup");
    tree.file("C/VANT/.~VK5-S001.ZZ9Q0X", "another");
    // Each of these misses by one point. VK5-S0011 shows that the dot must follow the name
    // directly, AB12C is one character short, and ab12cd is in lower case. LINK00 and FOLDER do
    // have six fitting characters, so only their being a link and a folder saves them.
    const std::set<std::string> kept = {
        ".~VK5-S0011.AB12CD",  // another file's
        ".~VK5-S001.AB12C",    // not of the form
        ".~VK5-S001.ab12cd",   // not of the form
        ".~VK5-S002.AB12CD",   // the passwords'
        ".~VK5-S001.LINK00",   // a link, not a file this system made
        ".~VK5-S001.FOLDER",   // a folder
    };
    for (const std::string& name : kept) {
        if (name == ".~VK5-S001.LINK00") {
            fs::create_symlink(tree.root() / "SECRET.TXT", vant() / name);
        } else if (name == ".~VK5-S001.FOLDER") {
            tree.dir("C/VANT/" + name);
        } else {
            tree.file("C/VANT/" + name, "x");
        }
    }
    DosFs fs_ = disk();
    fs_.rewrite_file("VK5-S001", "new", FileAccess::kOwnerOnly);
    std::set<std::string> expected = kept;
    expected.insert("VK5-S001");
    EXPECT_EQ(entries_of(vant()), expected);
    EXPECT_EQ(slurp(vant() / "VK5-S001"), "new");
    // Clearing away must not reach through the link to its target either.
    EXPECT_EQ(slurp(tree.root() / "SECRET.TXT"), "outside");
}

// The setup file and the passwords may come from a hand copy or an older version with a
// mode that lets others read them; after a rewrite only the owner can.
TEST_F(DosFsTest, RewriteOfAnOwnerOnlyFileLeavesItOwnerOnly) {
    // The list includes 0700, so the owner's execute bit must go too, and 0600, which must stay as
    // it is.
    for (const mode_t old_mode : {0644u, 0640u, 0666u, 0604u, 0600u, 0700u}) {
        SCOPED_TRACE(old_mode);
        const auto p = tree.file("C/VANT/VK5-S001", "old");
        // Set in every round, because the rewrite in the round before has left the file at 0600.
        fs::permissions(p, static_cast<fs::perms>(old_mode));
        DosFs fs_ = disk();
        fs_.rewrite_file("VK5-S001", "new", FileAccess::kOwnerOnly);
        EXPECT_EQ(mode_of(p), 0600u);
        EXPECT_EQ(slurp(p), "new");
    }
}

TEST_F(DosFsTest, NewFilesGetTheirAccessMode) {
    // The mask belongs to the whole process, so the old value is kept and put back before the
    // checks; otherwise later tests would inherit the change.
    const mode_t old_umask = ::umask(022);
    DosFs fs_ = disk();
    fs_.rewrite_file("SHARED.DAT", "x", FileAccess::kShared);
    fs_.rewrite_file("PRIVATE.DAT", "x", FileAccess::kOwnerOnly);
    fs_.append_file("SHARED.LOG", "x", FileAccess::kShared);
    fs_.append_file("PRIVATE.LOG", "x", FileAccess::kOwnerOnly);
    fs_.touch_file("SHARED.TCH", FileAccess::kShared);
    fs_.touch_file("PRIVATE.TCH", FileAccess::kOwnerOnly);
    ::umask(0);
    // Under the mask 022 a request for 0666 would also end as 0644. With the mask at 0 it would
    // show as 0666, so finding 0644 here proves that the mode is asked for and not left to the
    // mask.
    fs_.rewrite_file("OPEN.DAT", "x", FileAccess::kShared);
    fs_.rewrite_file("PRIVATE0.DAT", "x", FileAccess::kOwnerOnly);
    ::umask(old_umask);
    const std::map<std::string, mode_t> expected = {
        {"SHARED.DAT", 0644}, {"PRIVATE.DAT", 0600}, {"SHARED.LOG", 0644}, {"PRIVATE.LOG", 0600},
        {"SHARED.TCH", 0644}, {"PRIVATE.TCH", 0600}, {"OPEN.DAT", 0644},   {"PRIVATE0.DAT", 0600},
    };
    for (const auto& [name, mode] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mode_of(vant() / name), mode);
    }
}

TEST_F(DosFsTest, RewriteFileThroughALinkKeepsTheLink) {
    tree.file("C/REAL.DAT", "old");
    fs::create_symlink(drive_c() / "REAL.DAT", vant() / "LINK.DAT");
    // A rewrite ends in a rename. Renaming onto LINK.DAT itself would put a regular file in place
    // of the link, so the link has to be followed first and the new content put at REAL.DAT.
    disk().rewrite_file("LINK.DAT", "new");
    EXPECT_TRUE(fs::is_symlink(vant() / "LINK.DAT"));
    EXPECT_EQ(slurp(drive_c() / "REAL.DAT"), "new");
}

TEST_F(DosFsTest, RewriteFileRefusesAReadOnlyFile) {
    const auto locked = tree.file("C/VANT/LOCKED.DAT", "kept");
    const auto open = tree.file("C/VANT/OPEN.DAT", "old");
    // Replacing a file by a rename needs write permission on the folder only. The mode 0444
    // therefore stops nothing by itself, and the rewrite has to check it.
    fs::permissions(locked, static_cast<fs::perms>(0444));
    // The counterpart that must succeed: it shows that the folders let this user rewrite files, so
    // the refusal of LOCKED.DAT is due to its own mode.
    fs::permissions(open, static_cast<fs::perms>(0666));
    // The folder lets anyone make and rename files: only the file's own mode protects it.
    fs::permissions(tree.root(), static_cast<fs::perms>(0755));
    fs::permissions(vant(), static_cast<fs::perms>(0777));
    DosFs fs_ = disk();
    // Exit 1 means that the read-only file was not refused, exit 2 that the writable one was. The
    // files are then examined from the parent, which shares the same tree.
    const int status = wait_status_of_child([&] {
        if (!become_ordinary_user()) return kStillPrivileged;
        if (error_of([&] { fs_.rewrite_file("LOCKED.DAT", "new"); }) !=
            DosErrorCode::kAccessDenied) {
            return 1;
        }
        if (error_of([&] { fs_.rewrite_file("OPEN.DAT", "new"); }).has_value()) return 2;
        return 0;
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == kStillPrivileged) {
        GTEST_SKIP() << "cannot run as an ordinary user";
    }
    EXPECT_EQ(describe_wait_status(status), "exit 0");
    EXPECT_EQ(slurp(locked), "kept");
    EXPECT_EQ(mode_of(locked), 0444u);
    EXPECT_EQ(slurp(open), "new");
    // Neither the refused rewrite nor the successful one leaves a temporary file.
    EXPECT_EQ(entries_of(vant()), (std::set<std::string>{"LOCKED.DAT", "OPEN.DAT"}));
}

TEST_F(DosFsTest, RewriteFileThroughALinkToAMissingFileMakesItInsideTheDrive) {
    tree.dir("C/DATA");
    tree.file("OUTSIDE/KEEP", "x");
    struct Case {
        const char* name;
        const char* link;
        // This becomes the text of the link. A relative one is resolved from C/VANT, where the
        // link stands, and not from the root of the drive.
        fs::path points_to;
        std::optional<fs::path> made;  // relative to the tree; nullopt: refused
        // nullopt means that the rewrite succeeds. Each case sets either made or code, not both.
        std::optional<DosErrorCode> code;
    };
    const Case cases[] = {
        {"absolute link inside the drive", "ABS.DAT", drive_c() / "DATA" / "NEW1.DAT",
         fs::path("C/DATA/NEW1.DAT"), std::nullopt},
        {"relative link inside the drive", "REL.DAT", "../DATA/NEW2.DAT",
         fs::path("C/DATA/NEW2.DAT"), std::nullopt},
        {"link to a link to a missing file", "CHAIN.DAT", "REL3.DAT", fs::path("C/DATA/NEW3.DAT"),
         std::nullopt},
        {"absolute link outside the drive", "OUT.DAT", tree.root() / "OUTSIDE" / "NEW.DAT",
         std::nullopt, DosErrorCode::kAccessDenied},
        {"relative link climbing out of the drive", "CLIMB.DAT", "../../OUTSIDE/NEW.DAT",
         std::nullopt, DosErrorCode::kAccessDenied},
        {"link into a missing folder", "NOFOLDER.DAT", "../NOPE/NEW.DAT", std::nullopt,
         DosErrorCode::kPathNotFound},
        {"links in a loop", "LOOP.DAT", "LOOP2.DAT", std::nullopt, DosErrorCode::kPathNotFound},
    };
    // The second half of the chain: CHAIN.DAT leads to REL3.DAT, which leads to ../DATA/NEW3.DAT,
    // so the file is made as C/DATA/NEW3.DAT and both links stay.
    fs::create_symlink("../DATA/NEW3.DAT", vant() / "REL3.DAT");
    // This closes the ring once the loop below has made LOOP.DAT pointing at LOOP2.DAT.
    fs::create_symlink("LOOP.DAT", vant() / "LOOP2.DAT");
    DosFs fs_ = disk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.points_to, vant() / c.link);
        EXPECT_EQ(error_of([&] { fs_.rewrite_file(c.link, "made"); }), c.code);
        // is_symlink looks at the link itself, so it also holds for links whose target is still
        // missing.
        EXPECT_TRUE(fs::is_symlink(vant() / c.link)) << "the link stays a link";
        if (c.made) {
            EXPECT_EQ(slurp(tree.root() / *c.made), "made");
        }
    }
    EXPECT_EQ(entries_of(tree.root() / "OUTSIDE"), std::set<std::string>{"KEEP"});
    // A missing folder on the way is an error and is not made for the caller.
    EXPECT_FALSE(fs::exists(drive_c() / "NOPE"));
}

TEST_F(DosFsTest, FullDiskDuringRewriteLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        // The number of bytes that may still be written before the disk counts as full.
        std::size_t budget;
        std::string content;
    };
    const Case cases[] = {
        {"nothing may be written", 0, "0123456789"},
        {"part of the content fits", 3, "0123456789"},
        {"all but the last byte fits", 9, "0123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content is put back for each case, and a new DosFs starts with a budget of its
        // own.
        const auto p = tree.file("C/VANT/SETUP.DAT", "the old setup");
        DosFs fs_ = disk();
        fs_.faults().full_after_bytes = c.budget;
        EXPECT_EQ(error_of([&] { fs_.rewrite_file("SETUP.DAT", c.content); }),
                  DosErrorCode::kDiskFull);
        EXPECT_EQ(slurp(p), "the old setup");
        // The part that did fit, up to nine of the ten bytes, must be gone as well, not left in a
        // temporary file.
        EXPECT_EQ(entries_of(vant()), std::set<std::string>{"SETUP.DAT"});
        // A new file that did not fit leaves nothing behind either.
        EXPECT_EQ(error_of([&] { fs_.rewrite_file("NEW.DAT", c.content); }),
                  DosErrorCode::kDiskFull);
        EXPECT_EQ(entries_of(vant()), std::set<std::string>{"SETUP.DAT"});
    }
}

TEST_F(DosFsTest, DiskFaultBudgetIsSharedByLaterWrites) {
    DosFs fs_ = disk();
    // The rewrite takes 6 bytes and the append 4, which uses up the 10 exactly. A write that just
    // fits succeeds.
    fs_.faults().full_after_bytes = 10;
    fs_.rewrite_file("A.DAT", "123456");
    fs_.append_file("B.LOG", "1234");
    // Zero and empty are different states: 0 is a full disk, while an empty optional, set by
    // reset() below, means that there is no limit.
    EXPECT_EQ(fs_.faults().full_after_bytes, std::optional<std::size_t>(0));
    EXPECT_EQ(error_of([&] { fs_.append_file("B.LOG", "5"); }), DosErrorCode::kDiskFull);
    EXPECT_EQ(slurp(vant() / "B.LOG"), "1234");
    fs_.faults().full_after_bytes.reset();
    fs_.append_file("B.LOG", "5");
    EXPECT_EQ(slurp(vant() / "B.LOG"), "12345");
}

// A file written in pieces through a stream meets the same full disk as the whole-file
// writes: the piece that does not fit is taken back, the pieces before it stay.
TEST_F(DosFsTest, AStreamSharesTheDiskFaultBudget) {
    // The budget runs 10, then 7 after "123" and 3 after "4567". "89ABC" needs 5, so it fails, and
    // the budget is 0 afterwards: the bytes that fitted count as used even though they are taken
    // back.
    DosFs fs_ = disk();
    fs_.faults().full_after_bytes = 10;
    fs_.rewrite_file("A.DAT", "123");
    DosWriteStream out(fs_, "WORK.TMP");
    out.write("4567");
    EXPECT_EQ(error_of([&] { out.write("89ABC"); }), DosErrorCode::kDiskFull);
    EXPECT_EQ(fs_.faults().full_after_bytes, std::optional<std::size_t>(0));
    fs_.faults().full_after_bytes.reset();
    // The stream stays usable after a failed write and goes on right behind the last whole piece,
    // which gives "4567D" with no trace of "89A".
    out.write("D");
    out.close();
    EXPECT_EQ(slurp(vant() / "WORK.TMP"), "4567D");
}

TEST_F(DosFsTest, AFailingAppendFailsOnlyItself) {
    DosFs fs_ = disk();
    // Picks the second append from here as the one to fail. "1" goes in, "2" fails, "3" goes in
    // again, which leaves "13".
    fs_.faults().failing_append = 2;
    fs_.append_file("B.LOG", "1");
    EXPECT_EQ(error_of([&] { fs_.append_file("B.LOG", "2"); }), DosErrorCode::kDiskFull);
    fs_.rewrite_file("A.DAT", "rewrites are not appends");
    fs_.append_file("B.LOG", "3");
    EXPECT_EQ(slurp(vant() / "B.LOG"), "13");
    // The fault is used up by the append that it stops and has to be set again for another.
    EXPECT_FALSE(fs_.faults().failing_append);
}

TEST_F(DosFsTest, AppendAddsAllOrNothing) {
    const auto p = tree.file("C/VANT/ACTIVITY.LOG", "abc");
    DosFs fs_ = disk();
    fs_.append_file("activity.log", "def\r\n");
    EXPECT_EQ(slurp(p), "abcdef\r\n");

    // Five of the ten bytes would fit, so the append can fail halfway. The file has to come back
    // to its 8 bytes, "abc" plus "def" and the line end.
    fs_.faults().full_after_bytes = 5;
    EXPECT_EQ(error_of([&] { fs_.append_file("ACTIVITY.LOG", "0123456789"); }),
              DosErrorCode::kDiskFull);
    EXPECT_EQ(slurp(p), "abcdef\r\n");
    EXPECT_EQ(fs::file_size(p), 8u);

    // A file the failed append would have made is not left behind empty.
    EXPECT_EQ(error_of([&] { fs_.append_file("NEW.LOG", "0123456789"); }), DosErrorCode::kDiskFull);
    EXPECT_FALSE(fs::exists(vant() / "NEW.LOG"));
    EXPECT_EQ(entries_of(vant()), std::set<std::string>{"ACTIVITY.LOG"});
}

TEST_F(DosFsTest, TouchMakesAnEmptyFileAndLeavesOneAlone) {
    const auto p = tree.file("C/VANT/KEEP.DAT", "kept");
    DosFs fs_ = disk();
    // The name matches KEEP.DAT in other case, so no second file is made and the content is not
    // cut off.
    fs_.touch_file("keep.dat");
    EXPECT_EQ(slurp(p), "kept");
    fs_.touch_file("NEW.DAT");
    // An ASSERT, because file_size on the next line throws when there is no file.
    ASSERT_TRUE(fs::is_regular_file(vant() / "NEW.DAT"));
    EXPECT_EQ(fs::file_size(vant() / "NEW.DAT"), 0u);
    EXPECT_EQ(error_of([&] { fs_.touch_file("C:\\NOPE\\X.DAT"); }), DosErrorCode::kPathNotFound);
}

TEST_F(DosFsTest, WritesToAMissingPlaceCreateNothing) {
    DriveMap with_missing = drives;
    // The drive is defined but its host folder does not exist. This differs from G, which has no
    // entry in the map, yet both must give the same errors.
    with_missing.set('F', tree.root() / "NO-SUCH-FOLDER");
    DosFs fs_(with_missing, vant());
    struct Case {
        const char* name;
        const char* dos;
    };
    const Case cases[] = {
        {"drive whose folder is missing", "F:\\X.DAT"},
        {"drive never defined", "G:\\X.DAT"},
        {"folder missing on a real drive", "C:\\NOPE\\X.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(fs_.find_first(c.dos));
        EXPECT_EQ(fs_.host_path(c.dos), std::nullopt);
        EXPECT_EQ(error_of([&] { (void)fs_.read_file(c.dos); }), DosErrorCode::kPathNotFound);
        EXPECT_EQ(error_of([&] { fs_.rewrite_file(c.dos, "x"); }), DosErrorCode::kPathNotFound);
        EXPECT_EQ(error_of([&] { fs_.append_file(c.dos, "x"); }), DosErrorCode::kPathNotFound);
        EXPECT_EQ(error_of([&] { fs_.touch_file(c.dos); }), DosErrorCode::kPathNotFound);
        // Deleting also reports kPathNotFound here, not kFileNotFound, because the folder itself
        // is missing.
        EXPECT_EQ(error_of([&] { fs_.delete_file(c.dos); }), DosErrorCode::kPathNotFound);
    }
    // No operation may make the drive's folder or a folder on the way in order to succeed.
    EXPECT_FALSE(fs::exists(tree.root() / "NO-SUCH-FOLDER"));
    EXPECT_FALSE(fs::exists(drive_c() / "NOPE"));
}

TEST_F(DosFsTest, DeleteFile) {
    tree.file("C/VANT/OLD.DAT", "x");
    tree.dir("C/VANT/FOLDER");
    DosFs fs_ = disk();
    fs_.delete_file("old.dat");
    EXPECT_FALSE(fs::exists(vant() / "OLD.DAT"));
    // The file went in the first delete, so the same call now finds a folder without it.
    EXPECT_EQ(error_of([&] { fs_.delete_file("OLD.DAT"); }), DosErrorCode::kFileNotFound);
    EXPECT_EQ(error_of([&] { fs_.delete_file("FOLDER"); }), DosErrorCode::kAccessDenied);
    EXPECT_TRUE(fs::is_directory(vant() / "FOLDER"));
}

TEST_F(DosFsTest, RenameFileWithinADrive) {
    tree.file("C/VANT/ACTIVITY.TMP", "new log");
    tree.file("C/VANT/ACTIVITY.BAK", "backup");
    tree.file("C/VANT/lower.dat", "case");
    DosFs fs_ = disk();

    fs_.rename_file("activity.tmp", "C:\\VANT\\ACTIVITY.LOG");
    EXPECT_EQ(slurp(vant() / "ACTIVITY.LOG"), "new log");
    EXPECT_FALSE(fs::exists(vant() / "ACTIVITY.TMP"));

    struct Case {
        const char* name;
        const char* from;
        const char* to;
        DosErrorCode code;
    };
    // An existing target refuses the rename, in any case of letters, where a plain POSIX rename
    // would silently replace it. A move to another drive is refused too and is not turned into a
    // copy.
    const Case cases[] = {
        {"target exists", "ACTIVITY.LOG", "ACTIVITY.BAK", DosErrorCode::kAccessDenied},
        {"target exists in other case", "ACTIVITY.LOG", "activity.bak",
         DosErrorCode::kAccessDenied},
        {"source missing", "NONE.DAT", "OTHER.DAT", DosErrorCode::kFileNotFound},
        {"source folder missing", "C:\\NOPE\\A.DAT", "B.DAT", DosErrorCode::kPathNotFound},
        {"target folder missing", "ACTIVITY.LOG", "C:\\NOPE\\B.DAT", DosErrorCode::kPathNotFound},
        {"other drive", "ACTIVITY.LOG", "D:\\ACTIVITY.LOG", DosErrorCode::kAccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_of([&] { fs_.rename_file(c.from, c.to); }), c.code);
    }
    // The failed renames have left both files in place with their own content.
    EXPECT_EQ(slurp(vant() / "ACTIVITY.LOG"), "new log");
    EXPECT_EQ(slurp(vant() / "ACTIVITY.BAK"), "backup");

    // Renaming to the same name in other case only changes the case.
    fs_.rename_file("LOWER.DAT", "UPPER.DAT");
    // The target now matches a file in the folder, but it is the source itself, so the rule
    // against existing targets must not apply. The host name goes from lower.dat to UPPER.DAT,
    // then upper.dat, then UPPER.DAT again.
    fs_.rename_file("upper.dat", "upper.dat");
    EXPECT_EQ(slurp(vant() / "upper.dat"), "case");
    fs_.rename_file("UPPER.DAT", "UPPER.DAT");
    EXPECT_EQ(entries_of(vant()),
              (std::set<std::string>{"ACTIVITY.BAK", "ACTIVITY.LOG", "UPPER.DAT"}));
}

TEST(DosFsCurrentDirectory, FollowsTheHostDirectory) {
    TempTree tree;
    tree.dir("C/VANT/SUB");
    tree.dir("C/NESTED/D/WORK");
    tree.dir("E/X");
    tree.dir("OUTSIDE");
    fs::create_symlink(tree.root() / "C" / "VANT", tree.root() / "VIA-LINK");
    DriveMap c_and_nested;
    c_and_nested.set('C', tree.root() / "C");
    // D lies inside C, so a folder below it belongs to both drives and the deeper root has to win.
    c_and_nested.set('D', tree.root() / "C" / "NESTED" / "D");
    DriveMap e_and_f;
    // The dot-dot makes this the root of the tree, so OUTSIDE is a folder on F, and E lies inside
    // F. It checks that roots are resolved before they are compared.
    e_and_f.set('F', tree.root() / "OUTSIDE" / "..");
    e_and_f.set('E', tree.root() / "E");
    DriveMap none;
    struct Case {
        const char* name;
        // A reference, so the maps have to be declared before the table and outlive it.
        const DriveMap& drives;
        fs::path cwd;
        std::string current;
    };
    // For e_and_f, the parent of the tree lies outside both drives and there is no C, so the
    // lowest letter, E, is taken at its root. E/X lies in both E and F; E is deeper, hence E:\X
    // and not F:\E\X.
    const Case cases[] = {
        {"inside drive C", c_and_nested, tree.root() / "C/VANT/SUB", "C:\\VANT\\SUB"},
        {"at drive C's root", c_and_nested, tree.root() / "C", "C:\\"},
        {"deepest drive wins", c_and_nested, tree.root() / "C/NESTED/D/WORK", "D:\\WORK"},
        {"at the nested drive's root", c_and_nested, tree.root() / "C/NESTED/D", "D:\\"},
        {"outside every drive: C at its root", c_and_nested, tree.root() / "OUTSIDE", "C:\\"},
        {"reached through a link", c_and_nested, tree.root() / "VIA-LINK", "C:\\VANT"},
        {"written with dot-dot", c_and_nested, tree.root() / "C/VANT/SUB/..", "C:\\VANT"},
        {"root spelled with dot-dot", e_and_f, tree.root() / "OUTSIDE", "F:\\OUTSIDE"},
        {"outside and no C: the lowest drive", e_and_f, tree.root() / "..", "E:\\"},
        {"deeper of two drives", e_and_f, tree.root() / "E/X", "E:\\X"},
        {"no drives at all", none, tree.root(), "C:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DosFs(c.drives, c.cwd).current_directory(), c.current);
    }
}

TEST(DosFsCurrentDirectory, BareNamesOpenInIt) {
    TempTree tree;
    tree.file("C/VANT/SUB/HERE.DAT", "here");
    DriveMap drives;
    drives.set('C', tree.root() / "C");
    // The host directory lies two folders below the drive's root, and bare names must pick up both
    // in their canonical form.
    const DosFs disk(drives, tree.root() / "C" / "VANT" / "SUB");
    EXPECT_EQ(disk.read_file("HERE.DAT"), "here");
    EXPECT_EQ(disk.canonical("HERE.DAT"), "C:\\VANT\\SUB\\HERE.DAT");
    EXPECT_TRUE(disk.find_first("here.dat"));
}

TEST(DosFsDriveMap, FromVariables) {
    struct Case {
        const char* name;
        // Plays the part of the environment: the lookup is passed in, so no real variable is read
        // or changed.
        std::map<std::string, std::string> env;
        // The complete expected result: a letter missing here must have no folder.
        std::map<char, fs::path> roots;
    };
    // C falls back to the host root only when no drive is set at all; with D alone, C stays
    // undefined. VANTORIK_DRIVE_c does not count because its letter is in lower case, so that case
    // ends in the fallback too.
    const Case cases[] = {
        {"none set: C is the host root", {}, {{'C', "/"}}},
        {"one drive", {{"VANTORIK_DRIVE_D", "/data"}}, {{'D', "/data"}}},
        {"several drives",
         {{"VANTORIK_DRIVE_A", "/floppy"}, {"VANTORIK_DRIVE_C", "/srv/c"}},
         {{'A', "/floppy"}, {'C', "/srv/c"}}},
        {"empty value counts as unset", {{"VANTORIK_DRIVE_D", ""}}, {{'C', "/"}}},
        {"relative folder made absolute",
         {{"VANTORIK_DRIVE_E", "rel"}},
         {{'E', fs::current_path() / "rel"}}},
        {"other variables ignored", {{"VANTORIK_DRIVE_c", "/x"}, {"DRIVE_D", "/y"}}, {{'C', "/"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DriveMap map =
            DriveMap::from_variables([&](const std::string& name) -> std::optional<std::string> {
                auto it = c.env.find(name);
                if (it == c.env.end()) return std::nullopt;
                return it->second;
            });
        // All 26 letters are walked, so a drive that turns up without being asked for is caught as
        // well.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            SCOPED_TRACE(std::string(1, letter));
            auto it = c.roots.find(letter);
            const auto& got = map.roots[static_cast<std::size_t>(letter - 'A')];
            if (it == c.roots.end()) {
                EXPECT_FALSE(got.has_value());
            } else {
                EXPECT_EQ(got, it->second);
            }
        }
    }
}

TEST(DosFsDriveMap, SetTakesEitherCaseAndRefusesOtherCharacters) {
    DriveMap map;
    map.set('d', "/x");
    // Index 3 is D, counting from A at 0, so the lower-case letter lands in the same place as a
    // capital one.
    EXPECT_EQ(map.roots[3], fs::path("/x"));
    // A digit has no place in the table of letters, so it is refused with an exception.
    EXPECT_THROW(map.set('1', "/x"), std::invalid_argument);
}

// A read holds no more of a file than its reader allows: a sparse file of 8 GB in place of
// a small one is refused before anything of it is read.
TEST_F(DosFsTest, AWholeFileReadRefusesAFileBeyondItsLimitBeforeReadingIt) {
    make_sparse_file(drive_c() / "HUGE", kEightGigabytes, "END\r\n");
    // The memory limit binds the child only. The size has to be checked before the content is
    // loaded, so the child reports kInvalidData as exit 0 and any other outcome as 1.
    const int status = status_under_memory_limit([&] {
        const DosFs fs = disk();
        const auto code = error_of([&] { fs.read_file("C:\\HUGE"); });
        return code == DosErrorCode::kInvalidData ? 0 : 1;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
}

TEST_F(DosFsTest, ReadsWithinALimitAndReadsTheTail) {
    tree.file("C/TEN", "0123456789");
    const DosFs fs = disk();
    // The limit is inclusive: ten bytes pass at 10 and are refused at 9. The refusal is an empty
    // result and not an error, unlike the kInvalidData that read_file gives for a file that is too
    // big.
    EXPECT_EQ(fs.read_file_within("C:\\TEN", 10), "0123456789");
    EXPECT_FALSE(fs.read_file_within("C:\\TEN", 9));
    EXPECT_EQ(fs.read_file_tail("C:\\TEN", 4), "6789");
    // Asking for more than the file holds gives the whole file, with nothing added.
    EXPECT_EQ(fs.read_file_tail("C:\\TEN", 40), "0123456789");
    // A missing file is still an error here and not an empty tail.
    EXPECT_EQ(error_of([&] { fs.read_file_tail("C:\\NONE", 4); }), DosErrorCode::kFileNotFound);

    make_sparse_file(drive_c() / "HUGE", kEightGigabytes, "END\r\n");
    EXPECT_FALSE(fs.read_file_within("C:\\HUGE", 1 << 20));
    // The last five bytes are the text and its line end. The tail has no size limit on the file as
    // a whole, only on what it returns.
    EXPECT_EQ(fs.read_file_tail("C:\\HUGE", 5), "END\r\n");
}

}  // namespace
}  // namespace vk::test
