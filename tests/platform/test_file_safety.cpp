// What no writer of the disk may do: write through a link that stands at a work file's
// name, write in place into a file that has other names (hard links), make a file that
// others may write, or write a file its owner made read-only, whoever runs the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/dos_fs.h"
#include "platform/dos_stream.h"
#include "support/dos_errors.h"
#include "support/file_modes.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Looks at the entry itself and does not follow a link, so a test can tell a plain file from a
// link to one. If lstat fails, the failure is recorded and the test goes on.
struct stat lstat_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Drive C with C:\VANT the current directory, and a folder outside the drive.
struct FileSafety : ::testing::Test {
    TempTree tree;
    DriveMap drives;

    FileSafety() {
        tree.dir("C/VANT");
        tree.dir("OUTSIDE");
        drives.set('C', tree.root() / "C");
    }
    // Each call makes a new DosFs over the same drive map, with C:\VANT as its current directory.
    DosFs disk() const { return DosFs(drives, vant()); }
    fs::path vant() const { return tree.root() / "C" / "VANT"; }

    // A work file written through the stream: created, one line, closed.
    static void write_work_file(DosFs& d, std::string_view name, std::string_view text,
                                FileAccess access = FileAccess::kShared) {
        DosWriteStream out(d, name, access);
        out.write(text);
        // Closed before returning, so that callers can read the file back at once.
        out.close();
    }
};

// Each case puts a link at the work file's name, writes the work file, and checks that the link's
// target kept its bytes while the name now holds a separate plain file.
TEST_F(FileSafety, AWorkFileIsMadeAnewAndNeverWrittenThroughWhatStoodAtItsName) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& entry)> place;  // puts something at the name
        fs::path target;                                   // what must stay as it was
    };
    const fs::path in_folder = tree.file("C/VANT/VKX-L002", "the log\r\n");
    const fs::path on_drive = tree.file("C/SETUP.DAT", "the setup\r\n");
    const fs::path outside = tree.file("OUTSIDE/OWNER.DAT", "the owner's file\r\n");
    const fs::path missing = vant() / "MISSING.DAT";
    const Case cases[] = {
        {"a link to a file of the folder",
         [&](const fs::path& e) { fs::create_symlink("VKX-L002", e); }, in_folder},
        {"a link to a file elsewhere on the drive",
         [&](const fs::path& e) { fs::create_symlink(on_drive, e); }, on_drive},
        {"a link to a file outside the drive",
         [&](const fs::path& e) { fs::create_symlink(outside, e); }, outside},
        {"a hard link of a file of the folder",
         [&](const fs::path& e) { fs::create_hard_link(in_folder, e); }, in_folder},
        {"a hard link of a file outside the drive",
         [&](const fs::path& e) { fs::create_hard_link(outside, e); }, outside},
        {"a link to a link to the log",
         [&](const fs::path& e) {
             fs::create_symlink("VKX-L002", vant() / "HOP");
             fs::create_symlink("HOP", e);
         },
         in_folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path entry = vant() / "VKX-S003";
        // Read before the link is placed and compared after the write, so a change made through
        // the link shows.
        const std::string before = slurp(c.target);
        c.place(entry);
        DosFs d = disk();
        write_work_file(d, "VKX-S003", "C30001.500SMITH         \r\n");
        EXPECT_EQ(slurp(c.target), before);
        const struct stat st = lstat_of(entry);
        // A link left in place would fail here, since lstat does not follow it. The link count of
        // 1 below rules out a hard link in the same way.
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "a plain file of its own";
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(slurp(entry), "C30001.500SMITH         \r\n");
        // The next case places its own link at this name, and creating a link over an existing
        // entry throws. HOP exists in the last case only; removing a missing file is no error.
        fs::remove(entry);
        fs::remove(vant() / "HOP");
    }

    // A link to a file not there yet makes no file at the link's end.
    fs::create_symlink("MISSING.DAT", vant() / "VKX-S004");
    DosFs d = disk();
    write_work_file(d, "VKX-S004", "sorted\r\n");
    // Creating a file through a dangling link would make MISSING.DAT. symlink_status is used so
    // that even a link at that name would count as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
    EXPECT_EQ(slurp(vant() / "VKX-S004"), "sorted\r\n");
    EXPECT_FALSE(fs::is_symlink(vant() / "VKX-S004"));
    EXPECT_EQ(slurp(in_folder), "the log\r\n");
}

TEST_F(FileSafety, AnOlderWorkFileIsReplacedAndAFolderAtItsNameIsAccessDenied) {
    tree.file("C/VANT/VKX-X001", "left by an interrupted run\r\n");
    // A folder cannot be replaced like an old work file. The write must be refused and leave the
    // folder standing.
    tree.dir("C/VANT/VKX-S003");
    DosFs d = disk();
    write_work_file(d, "VKX-X001", "A003-14-199209:05:00              \r\n");
    EXPECT_EQ(slurp(vant() / "VKX-X001"), "A003-14-199209:05:00              \r\n");
    EXPECT_EQ(error_of([&] { write_work_file(d, "VKX-S003", "x"); }), DosErrorCode::kAccessDenied);
    EXPECT_TRUE(fs::is_directory(vant() / "VKX-S003"));
}

TEST_F(FileSafety, AppendsRefuseAFileThatHasOtherNames) {
    const fs::path outside = tree.file("OUTSIDE/OWNER.DAT", "the owner's file\r\n");
    const fs::path log = vant() / "VKX-L002";
    // The log's name and the owner's file are now one file with two names, so bytes appended to
    // either would appear in both.
    fs::create_hard_link(outside, log);
    DosFs d = disk();
    EXPECT_EQ(error_of([&] { d.append_file("VKX-L002", "A003-14-199209:05:00\r\n"); }),
              DosErrorCode::kAccessDenied);
    EXPECT_EQ(slurp(outside), "the owner's file\r\n");
    // Owner-only access makes no difference to the refusal.
    EXPECT_EQ(error_of([&] {
                  d.append_file("VKX-L002", "**03-14-199210:00:00\r\n", FileAccess::kOwnerOnly);
              }),
              DosErrorCode::kAccessDenied);
    EXPECT_EQ(slurp(outside), "the owner's file\r\n");

    // A second name inside the folder is refused the same way; one name alone is not.
    const fs::path single = tree.file("C/VANT/ACTIVITY.LOG", "abc");
    fs::create_hard_link(single, vant() / "SECOND.LOG");
    EXPECT_EQ(error_of([&] { d.append_file("ACTIVITY.LOG", "def"); }), DosErrorCode::kAccessDenied);
    fs::remove(vant() / "SECOND.LOG");
    // With the second name gone the same append succeeds. The result "abcdef" also shows that the
    // refused attempt added nothing, or "def" would stand twice.
    d.append_file("ACTIVITY.LOG", "def");
    EXPECT_EQ(slurp(single), "abcdef");

    // Rewriting beside and renaming over leaves the other name as it was.
    d.rewrite_file("VKX-L002", "new log\r\n");
    // The rewrite puts a new file under the log's name and so parts it from the owner's file. That
    // is why a rewrite is allowed where an append is not.
    EXPECT_EQ(slurp(outside), "the owner's file\r\n");
    EXPECT_EQ(slurp(log), "new log\r\n");
}

TEST_F(FileSafety, NoFileIsMadeWritableByOthersWhateverTheUmask) {
    // With umask 0 the system takes no bits away, so the modes seen below are exactly those the
    // writers ask for.
    const UmaskFor open_umask(0);
    DosFs d = disk();
    // These eight calls create new files: 0644 with the default access, 0600 with owner-only.
    d.rewrite_file("A0.BAT", "CD\\WORK\r\n");
    d.rewrite_file("VK5-S005", "", FileAccess::kOwnerOnly);
    d.append_file("SHARED.LOG", "x");
    d.append_file("VKX-L002", "x", FileAccess::kOwnerOnly);
    d.touch_file("SHARED.TCH");
    d.touch_file("VK5-S001", FileAccess::kOwnerOnly);
    write_work_file(d, "WORK.TMP", "x");
    write_work_file(d, "VKX-X001", "x", FileAccess::kOwnerOnly);
    // Files an older version left open to everyone.
    for (const char* name : {"B0.BAT", "VKX-L001", "OPEN.LOG", "LOG.NEW", "LOG.CUR"}) {
        // The mode is set explicitly after the file is made, so each file starts at exactly 0666.
        fs::permissions(tree.file(fs::path("C/VANT") / name, "old"), static_cast<fs::perms>(0666));
    }
    // A rewrite leaves a new file under the name, so the old 0666 is not carried over: B0.BAT ends
    // at 0644 and VKX-L001 at 0600.
    d.rewrite_file("B0.BAT", "CD\\WORK\r\n");
    d.rewrite_file("VKX-L001", " 4 \r\n", FileAccess::kOwnerOnly);
    d.append_file("OPEN.LOG", "x", FileAccess::kOwnerOnly);
    // Source and target are both 0666 and the result is 0600, so the mode follows the access asked
    // for and not either file.
    replace_file_by_rename(d, "LOG.NEW", "LOG.CUR", FileAccess::kOwnerOnly);
    // The rename above used up LOG.NEW, so this makes it afresh as the source for replacing
    // LOG.OLD, which goes from 0664 to 0644.
    write_work_file(d, "LOG.NEW", "x");
    tree.file("C/VANT/LOG.OLD", "old");
    fs::permissions(vant() / "LOG.OLD", static_cast<fs::perms>(0664));
    replace_file_by_rename(d, "LOG.NEW", "LOG.OLD");

    const std::map<std::string, mode_t> expected = {
        {"A0.BAT", 0644},
        {"VK5-S005", 0600},
        {"SHARED.LOG", 0644},
        {"VKX-L002", 0600},
        {"SHARED.TCH", 0644},
        {"VK5-S001", 0600},
        {"WORK.TMP", 0644},
        {"VKX-X001", 0600},
        {"B0.BAT", 0644},
        {"VKX-L001", 0600},
        {"LOG.CUR", 0600},
        {"LOG.OLD", 0644},
        // An append keeps the mode the file has.
        {"OPEN.LOG", 0666},
    };
    for (const auto& [name, mode] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mode_of(vant() / name), mode);
    }
}

TEST_F(FileSafety, AnAppendKeepsTheModeOfTheFile) {
    const UmaskFor open_umask(0);
    // All four modes have the owner's write bit, so the append is allowed. The owner-only access
    // passed below must not narrow them, since the file already exists.
    for (const mode_t mode : {0600u, 0640u, 0644u, 0604u}) {
        // The trace prints the mode in decimal: 0600 shows as 384, 0640 as 416, 0644 as 420, 0604
        // as 388.
        SCOPED_TRACE(mode);
        const fs::path p = tree.file("C/VANT/VKX-L002", "old\r\n");
        fs::permissions(p, static_cast<fs::perms>(mode));
        DosFs d = disk();
        d.append_file("VKX-L002", "new\r\n", FileAccess::kOwnerOnly);
        EXPECT_EQ(mode_of(p), mode);
        EXPECT_EQ(slurp(p), "old\r\nnew\r\n");
    }
}

// The owner's write bit is the DOS read-only attribute: without it every writer refuses
// the file, also for the superuser, whom the host's own permission checks let through.
TEST_F(FileSafety, AReadOnlyFileIsAccessDeniedForEveryWriterWhoeverRuns) {
    struct Writer {
        const char* name;
        std::function<void(DosFs&, std::string_view)> write;
    };
    const Writer writers[] = {
        {"rewrite", [](DosFs& d, std::string_view n) { d.rewrite_file(n, "new"); }},
        {"owner-only rewrite",
         [](DosFs& d, std::string_view n) { d.rewrite_file(n, "new", FileAccess::kOwnerOnly); }},
        {"append", [](DosFs& d, std::string_view n) { d.append_file(n, "new"); }},
        {"owner-only append",
         [](DosFs& d, std::string_view n) { d.append_file(n, "new", FileAccess::kOwnerOnly); }},
        {"touch", [](DosFs& d, std::string_view n) { d.touch_file(n); }},
        {"owner-only touch",
         [](DosFs& d, std::string_view n) { d.touch_file(n, FileAccess::kOwnerOnly); }},
        {"work file", [](DosFs& d, std::string_view n) { write_work_file(d, n, "new"); }},
        {"replace by rename",
         [](DosFs& d, std::string_view n) {
             // The source is written under a name of its own first, so the refusal can only come
             // from the target. The source then stays behind and is removed at the end of the
             // round.
             write_work_file(d, "COPY.NEW", "new");
             replace_file_by_rename(d, "COPY.NEW", n, FileAccess::kOwnerOnly);
         }},
    };
    // None of these has the owner's write bit, 0200. The other bits vary to show that they do not
    // matter. In the trace below they appear in decimal: 292, 256, 365 and 36.
    for (const mode_t mode : {0444u, 0400u, 0555u, 0044u}) {
        for (const auto& w : writers) {
            // A link must not get round the attribute: apart from the work file, the writers are
            // judged by the file the link leads to.
            for (const bool through_link : {false, true}) {
                SCOPED_TRACE(std::string(w.name) + " of mode " + std::to_string(mode) +
                             (through_link ? " through a link" : ""));
                const fs::path p = tree.file("C/VANT/LOCKED.DAT", "kept");
                fs::permissions(p, static_cast<fs::perms>(mode));
                if (through_link) fs::create_symlink("LOCKED.DAT", vant() / "LINK.DAT");
                DosFs d = disk();
                const std::string name = through_link ? "LINK.DAT" : "LOCKED.DAT";
                // Compared as std::string because == on two C strings would compare their
                // addresses.
                if (through_link && std::string(w.name) == "work file") {
                    // A work file never goes through a link: the link itself is replaced.
                    EXPECT_EQ(error_of([&] { w.write(d, name); }), std::nullopt);
                } else {
                    EXPECT_EQ(error_of([&] { w.write(d, name); }), DosErrorCode::kAccessDenied);
                }
                EXPECT_EQ(slurp(p), "kept");
                // A refused writer must not have changed the mode either, for example by making
                // the file writable to get at it.
                EXPECT_EQ(mode_of(p), mode);
                fs::permissions(p, fs::perms::owner_all);
                fs::remove(p);
                // In many rounds the link or COPY.NEW was never made; remove then returns false
                // and does not throw.
                fs::remove(vant() / "LINK.DAT");
                fs::remove(vant() / "COPY.NEW");
            }
        }
    }
    // Four modes, eight writers and two ways in make 64 rounds. Each removes the names it knows,
    // so an entry left here would be a temporary file some writer did not clean up.
    EXPECT_EQ(std::distance(fs::directory_iterator(vant()), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace vk::test
