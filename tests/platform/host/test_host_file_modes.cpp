// The host files the devices make (the printer file, the sound log, PDF jobs) are never
// writable by others, whatever the umask; and the PDF printer clears away the part files
// its own killed jobs left, and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "platform/host/host_printer.h"
#include "platform/host/modules/pdf_printer.h"
#include "platform/host/speakers.h"
#include "support/file_modes.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

const DateTime kMorning{2026, 3, 14, 9, 5, 0, 0};

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Sets a file's times (the link's own for a link) to a moment long before this program
// started.
void make_old(const fs::path& p) {
    const struct timespec long_ago[2] = {{946684800, 0}, {946684800, 0}};  // 1 January 2000
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), long_ago, AT_SYMLINK_NOFOLLOW), 0) << p;
}

TEST(HostFileModes, PrinterFileSoundLogAndPdfJobsUnderAnOpenUmask) {
    TempTree tree;
    const UmaskFor open_umask(0);
    {
        HostPrinter printer((tree.root() / "LPT1.TXT").string(), std::nullopt);
        ASSERT_TRUE(printer.write("report\r\n\f"));
        printer.end_job();
    }
    LogSpeaker speaker(tree.root() / "TONES.LOG");
    speaker.tone(523.25, 3.4);
    const fs::path reports = tree.dir("REPORTS");
    PdfJobWriter pdf(reports, [] { return kMorning; });
    ASSERT_TRUE(pdf.write("report\r\n\f"));
    ASSERT_TRUE(pdf.end_job());
    EXPECT_EQ(mode_of(tree.root() / "LPT1.TXT"), 0644u);
    EXPECT_EQ(mode_of(tree.root() / "TONES.LOG"), 0644u);
    EXPECT_EQ(mode_of(reports / "VANTORIK-20260314-090500-1.pdf"), 0644u);
}

TEST(HostFileModes, AStricterUmaskStillHolds) {
    TempTree tree;
    const UmaskFor strict_umask(077);
    const fs::path reports = tree.dir("REPORTS");
    PdfJobWriter pdf(reports, [] { return kMorning; });
    ASSERT_TRUE(pdf.write("report\r\n\f"));
    ASSERT_TRUE(pdf.end_job());
    EXPECT_EQ(mode_of(reports / "VANTORIK-20260314-090500-1.pdf"), 0600u);
}

TEST(PdfPartFiles, OnlyItsOwnStalePartFilesAreRemoved) {
    TempTree tree;
    const fs::path reports = tree.dir("REPORTS");
    // Left by killed jobs of earlier programs: removed.
    for (const char* name : {".VANTORIK-Ab3xZ9.part", ".VANTORIK-000000.part"}) {
        make_old(tree.file(fs::path("REPORTS") / name, "%PDF-1.5 half a job"));
    }
    // Not the printer's, or not stale: kept.
    const std::set<std::string> kept = {
        ".VANTORIK-Ab3xZ.part",    // not of the form
        ".VANTORIK-Ab3xZ99.part",  // not of the form
        "VANTORIK-Ab3xZ9.part",    // not hidden
        ".VANTORIK-Ab3x-9.part",   // a character mkstemp never makes
        ".VANTORIK-Ab3xZ9.pdf",    // not a part file
        ".VANTORIK-LINK00.part",   // a link
        ".VANTORIK-FOLDER.part",   // a folder
        ".VANTORIK-NEWER0.part",   // made after this program started
        "VANTORIK-20000101-000000-1.pdf",
    };
    for (const std::string& name : kept) {
        const fs::path p = reports / name;
        if (name == ".VANTORIK-LINK00.part") {
            fs::create_symlink(tree.file("OWNER.DAT", "the owner's"), p);
        } else if (name == ".VANTORIK-FOLDER.part") {
            fs::create_directory(p);
        } else {
            tree.file(fs::path("REPORTS") / name, "x");
        }
        if (name != ".VANTORIK-NEWER0.part") make_old(p);
    }
    PdfJobWriter pdf(reports, [] { return kMorning; });
    ASSERT_TRUE(pdf.write("report\r\n\f"));
    ASSERT_TRUE(pdf.end_job());
    std::set<std::string> expected = kept;
    expected.insert("VANTORIK-20260314-090500-1.pdf");
    EXPECT_EQ(names_in(reports), expected);
    EXPECT_EQ(slurp(tree.root() / "OWNER.DAT"), "the owner's");
}

TEST(PdfPartFiles, AnotherUsersPartFileIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
    TempTree tree;
    const fs::path reports = tree.dir("REPORTS");
    const fs::path theirs = tree.file("REPORTS/.VANTORIK-Xy12Ab.part", "theirs");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    make_old(theirs);
    PdfJobWriter pdf(reports, [] { return kMorning; });
    ASSERT_TRUE(pdf.write("report\r\n\f"));
    ASSERT_TRUE(pdf.end_job());
    EXPECT_TRUE(fs::exists(theirs));
}

// A job another program still writes holds its part file: however old the file looks,
// it is not stale.
TEST(PdfPartFiles, APartFileOfAJobStillOpenIsKept) {
    TempTree tree;
    const fs::path reports = tree.dir("REPORTS");
    PdfJobWriter running(reports, [] { return kMorning; });
    ASSERT_TRUE(running.write("a long report\r\n"));
    std::set<std::string> parts = names_in(reports);
    ASSERT_EQ(parts.size(), 1u);
    const fs::path part = reports / *parts.begin();
    make_old(part);

    PdfJobWriter other(reports, [] { return kMorning; });
    ASSERT_TRUE(other.write("short\r\n\f"));
    ASSERT_TRUE(other.end_job());
    EXPECT_TRUE(fs::exists(part));
    ASSERT_TRUE(running.end_job());
    EXPECT_EQ(names_in(reports), (std::set<std::string>{"VANTORIK-20260314-090500-1.pdf",
                                                        "VANTORIK-20260314-090500-2.pdf"}));
}

}  // namespace
}  // namespace vk::test
