// The PDF printer: each job a file of pages whose text is what was sent, named so that no
// job overwrites another; a folder that cannot take files is a printer that is not ready.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/host/host_printer.h"
#include "platform/host/modules/pdf_printer.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

const DateTime kMorning{2026, 3, 14, 9, 5, 0, 0};

// The standard output of a command, which must succeed.
std::string output_of(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return out;
}

bool have_poppler() {
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

// The pages of a PDF as pdftotext lays them out in columns of a tenth of an inch, each as
// lines with the three columns of the left margin and trailing blanks (and the blank lines
// at the page's end) dropped. pdftotext starts a page at its first line with a glyph, so
// the jobs of these tests begin each page at line 1.
std::vector<std::vector<std::string>> pdf_pages(const fs::path& pdf) {
    const std::string text =
        output_of("pdftotext -layout -fixed 7.2 -enc UTF-8 '" + pdf.string() + "' -");
    std::vector<std::vector<std::string>> pages;
    std::stringstream all(text);
    std::string page;
    while (std::getline(all, page, '\f')) {
        std::vector<std::string> lines;
        std::stringstream in(page);
        std::string line;
        while (std::getline(in, line)) {
            line.erase(line.find_last_not_of(' ') + 1);
            EXPECT_TRUE(line.empty() || line.starts_with("   ")) << "left of the margin: " << line;
            lines.push_back(line.empty() ? line : line.substr(3));
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        pages.push_back(lines);
    }
    // The text ends with a form feed after the last page.
    if (!pages.empty() && pages.back().empty() && !text.empty() && text.back() == '\f') {
        pages.pop_back();
    }
    return pages;
}

int pdf_page_count(const fs::path& pdf) {
    const std::string info = output_of("pdfinfo '" + pdf.string() + "'");
    const auto at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    return std::stoi(info.substr(at + 6));
}

std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class PdfPrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(have_poppler()) << "pdftotext and pdfinfo (poppler-utils) are needed";
    }
    TempTree tree;
    fs::path folder = tree.dir("REPORTS");
    DateTime now = kMorning;
    PdfJobWriter writer{folder, [this] { return now; }};
};

TEST_F(PdfPrinterTest, TwoPagesWithBoxCharactersReadBackLineForLine) {
    const std::vector<std::string> page1 = {
        " VANTORIK MENU LIST                                                   03-14-26",
        "Overprinted: X",
        " " + std::string(78, '='),
        "",
        "\xDA" + std::string(20, '\xC4') + "\xBF",
        "\xB3 Word Processing    \xB3  \xB0\xB1\xB2\xDB",
        "\xC0" + std::string(20, '\xC4') + "\xD9",
    };
    const std::vector<std::string> page2 = {"Page 2", "", "    Utilities \xFE done"};
    std::string job;
    for (const auto& l : page1) {
        // A lone CR strikes the same glyph again, as a printer emphasises.
        job += l == "Overprinted: X" ? l + "\r" + l + "\r\n" : l + "\r\n";
    }
    job += "\f";
    for (const auto& l : page2) job += l + "\r\n";
    job += "\f";
    ASSERT_TRUE(writer.ready());
    ASSERT_TRUE(writer.write(job.substr(0, 100)));
    ASSERT_TRUE(writer.write(job.substr(100)));
    EXPECT_TRUE(files_in(folder).size() <= 1u) << "only the part file while the job is open";
    ASSERT_TRUE(writer.end_job());

    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "VANTORIK-20260314-090500-1.pdf");
    EXPECT_EQ(pdf_page_count(files[0]), 2);
    auto utf8 = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(cp437_to_utf8(l));
        return out;
    };
    const auto pages = pdf_pages(files[0]);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], utf8(page1));
    EXPECT_EQ(pages[1], utf8(page2));
}

TEST_F(PdfPrinterTest, SeventyLinesGiveTwoPages) {
    std::string job;
    for (int i = 1; i <= 70; ++i) job += "Line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(writer.write(job));
    ASSERT_TRUE(writer.end_job());
    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(pdf_page_count(files[0]), 2);
    const auto pages = pdf_pages(files[0]);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 66u);
    EXPECT_EQ(pages[0].front(), "Line 1");
    EXPECT_EQ(pages[0].back(), "Line 66");
    EXPECT_EQ(pages[1], (std::vector<std::string>{"Line 67", "Line 68", "Line 69", "Line 70"}));
}

// Where pdftotext finds a word on the first page: its left and top edges in points.
std::pair<double, double> word_place(const fs::path& pdf, const std::string& word) {
    const std::string boxes = output_of("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' -");
    const auto at = boxes.find(">" + word + "</word>");
    if (at == std::string::npos) return {-1, -1};
    const auto start = boxes.rfind("<word", at);
    auto number = [&](const std::string& attribute) {
        const auto p = boxes.find(attribute + "=\"", start);
        return std::stod(boxes.substr(p + attribute.size() + 2));
    };
    return {number("xMin"), number("yMin")};
}

TEST_F(PdfPrinterTest, LinesAndColumnsSitAtTheirPlaceOnTheForm) {
    // Letter paper; line L at (L - 1) / 6 inch from the top, column C at a margin of 0.3
    // inch plus (C - 1) / 10 inch.
    std::string job = "Top\r\n";
    for (int line = 2; line < 66; ++line) job += "\r\n";
    job += std::string(10, ' ') + "Bottom";
    ASSERT_TRUE(writer.write(job));
    ASSERT_TRUE(writer.end_job());
    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(pdf_page_count(files[0]), 1);
    const auto top = word_place(files[0], "Top");
    EXPECT_NEAR(top.first, 21.6, 0.1);
    EXPECT_NEAR(top.second, 0, 0.1);
    const auto bottom = word_place(files[0], "Bottom");
    EXPECT_NEAR(bottom.first, 21.6 + 10 * 7.2, 0.1);
    EXPECT_NEAR(bottom.second, 65 * 12, 0.1);
    const std::string info = output_of("pdfinfo '" + files[0].string() + "'");
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("VANTORIK print job 03-14-2026 09:05:00"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         VANTORIK"), std::string::npos) << info;
}

// A4 is narrower and taller than letter: the same form of 66 lines of 1/6 inch and 80
// columns of 1/10 inch sits centred on it, (595.28 - 576) / 2 points from the left edge and
// (841.89 - 792) / 2 from the top.
TEST_F(PdfPrinterTest, OnA4TheFormSitsCentredOnTheSheet) {
    PdfJobWriter a4{folder, [this] { return now; }, Paper::kA4};
    std::string job = "Top\r\n";
    for (int line = 2; line < 66; ++line) job += "\r\n";
    job += std::string(10, ' ') + "Bottom" + std::string(63, ' ') + "R";
    ASSERT_TRUE(a4.write(job));
    ASSERT_TRUE(a4.end_job());
    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(pdf_page_count(files[0]), 1);
    const double sheet_width = 210 / 25.4 * 72;
    const double sheet_height = 297 / 25.4 * 72;
    const double left = (sheet_width - 80 * 7.2) / 2;
    const double top = (sheet_height - 66 * 12) / 2;
    const auto top_word = word_place(files[0], "Top");
    EXPECT_NEAR(top_word.first, left, 0.1);
    EXPECT_NEAR(top_word.second, top, 0.1);
    const auto bottom = word_place(files[0], "Bottom");
    EXPECT_NEAR(bottom.first, left + 10 * 7.2, 0.1);
    EXPECT_NEAR(bottom.second, top + 65 * 12, 0.1);
    const auto last_column = word_place(files[0], "R");
    EXPECT_NEAR(last_column.first, left + 79 * 7.2, 0.1);
    const std::string info = output_of("pdfinfo '" + files[0].string() + "'");
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
}

// A job the PDF printer cannot write is kept as the bytes the PC sent, and the printer's
// end names the file after the PDF printer's own reason.
TEST_F(PdfPrinterTest, AJobThatCannotBeWrittenIsKeptAsSent) {
    struct SetClock final : Clock {
        DateTime t{2026, 3, 14, 9, 5, 0, 0};
        DateTime now() override { return t; }
        void sleep_ms(int) override {}
    } clock;
    const fs::path kept = tree.root() / "failed-prints";
    std::string note;
    testing::internal::CaptureStderr();
    {
        HostPrinter printer("pdf:" + folder.string(), std::nullopt, &clock,
                            HostPrinter::kCommandLimit, VK_MODULE_DIR);
        printer.keep_failed_jobs_in(kept);
        ASSERT_TRUE(printer.write("Begun\r\n"));
        fs::rename(folder, tree.root() / "MOVED");
        printer.write("and ended\r\n\f");
        EXPECT_FALSE(printer.end_job());
        ASSERT_EQ(printer.notes().size(), 1u);
        note = printer.notes()[0];
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const fs::path file = kept / "VANTORIK-20260314-090500-1.prn";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(slurp(file), "Begun\r\nand ended\r\n\f");
    EXPECT_EQ(note, "VANTORIK_PRINTER=pdf:" + folder.string() +
                        ": a print job failed (the PDF file could not be written); it is kept in " +
                        file.string());
    const std::string reason =
        "VANTORIK_PRINTER=pdf:" + folder.string() + ": a job could not be written: ";
    EXPECT_TRUE(said.starts_with(reason)) << said;
    EXPECT_TRUE(said.ends_with("\n" + note + "\n")) << said;
}

TEST_F(PdfPrinterTest, EveryJobItsOwnFile) {
    ASSERT_TRUE(writer.write("First\r\n\f"));
    ASSERT_TRUE(writer.end_job());
    ASSERT_TRUE(writer.write("Second\r\n\f"));
    ASSERT_TRUE(writer.end_job());
    now.second = 7;
    ASSERT_TRUE(writer.write("Third\r\n\f"));
    ASSERT_TRUE(writer.end_job());
    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].filename(), "VANTORIK-20260314-090500-1.pdf");
    EXPECT_EQ(files[1].filename(), "VANTORIK-20260314-090500-2.pdf");
    EXPECT_EQ(files[2].filename(), "VANTORIK-20260314-090507-1.pdf");
    EXPECT_EQ(pdf_pages(files[0]), (std::vector<std::vector<std::string>>{{"First"}}));
    EXPECT_EQ(pdf_pages(files[1]), (std::vector<std::vector<std::string>>{{"Second"}}));
}

TEST_F(PdfPrinterTest, AFileOfTheNameIsNeverReplaced) {
    tree.file("REPORTS/VANTORIK-20260314-090500-1.pdf", "someone else's");
    ASSERT_TRUE(writer.write("Mine\r\n"));
    ASSERT_TRUE(writer.end_job());
    EXPECT_EQ(slurp(folder / "VANTORIK-20260314-090500-1.pdf"), "someone else's");
    EXPECT_EQ(pdf_pages(folder / "VANTORIK-20260314-090500-2.pdf"),
              (std::vector<std::vector<std::string>>{{"Mine"}}));
}

TEST_F(PdfPrinterTest, AJobCutOffByTheEndIsWritten) {
    {
        PdfJobWriter last(folder, [this] { return now; });
        ASSERT_TRUE(last.write("Half a report\r\n"));
    }
    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(pdf_pages(files[0]), (std::vector<std::vector<std::string>>{{"Half a report"}}));
}

TEST_F(PdfPrinterTest, PaperFedOnlyLeavesNoFile) {
    ASSERT_TRUE(writer.write("\r\n\r\n\r\n"));
    ASSERT_TRUE(writer.end_job());
    EXPECT_TRUE(files_in(folder).empty());
    EXPECT_TRUE(writer.end_job()) << "no job open";
}

TEST_F(PdfPrinterTest, AFolderThatCannotTakeFilesIsNotReady) {
    struct Case {
        const char* name;
        fs::path folder;
    };
    const fs::path locked = tree.dir("LOCKED");
    ::chmod(locked.c_str(), 0500);
    const bool root_writes_anyway = ::access(locked.c_str(), W_OK) == 0;
    std::vector<Case> cases = {
        {"a folder that is not there", tree.root() / "MISSING"},
        {"a plain file", tree.file("PLAIN", "x")},
    };
    if (!root_writes_anyway) cases.push_back({"a folder without write access", locked});
    for (const Case& c : cases) {
        PdfJobWriter w(c.folder, [this] { return now; });
        EXPECT_FALSE(w.ready()) << c.name;
        EXPECT_FALSE(w.write("text\r\n")) << c.name;
        EXPECT_FALSE(w.write("more\r\n")) << c.name << ": the rest of the job fails too";
        EXPECT_FALSE(w.end_job()) << c.name << ": the failed job is reported";
        EXPECT_FALSE(w.problem().empty()) << c.name;
    }
    // The folder made afterwards is ready, and the next job is written.
    PdfJobWriter w(tree.root() / "LATER", [this] { return now; });
    EXPECT_FALSE(w.ready());
    tree.dir("LATER");
    EXPECT_TRUE(w.ready());
    EXPECT_TRUE(w.problem().empty());
    ASSERT_TRUE(w.write("Now\r\n"));
    EXPECT_TRUE(w.end_job());
    EXPECT_EQ(files_in(tree.root() / "LATER").size(), 1u);
    ::chmod(locked.c_str(), 0700);
}

// The folder's name goes into the note on standard error; the bytes of a hostile name
// must not reach the terminal raw.
TEST_F(PdfPrinterTest, TheNoteOnStandardErrorShowsControlBytesAsHex) {
    const fs::path log = tree.root() / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    {
        PdfJobWriter w(tree.root() / "MISSING\x1b]0;PWNED\x07", [this] { return now; });
        EXPECT_FALSE(w.ready());
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);
    std::ifstream in(log, std::ios::binary);
    const std::string note((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(note.find("MISSING\\x1B]0;PWNED\\x07"), std::string::npos) << note;
    EXPECT_EQ(note.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
}

TEST_F(PdfPrinterTest, AFullDiskLeavesNoFileAndIsReported) {
    // A file size limit stands in for the full disk: past it writes fail with EFBIG.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* old_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string job;
    for (int page = 0; page < 20; ++page) {
        for (int line = 0; line < 60; ++line)
            job += std::string(79, static_cast<char>('A' + line % 26)) + "\r\n";
        job += "\f";
    }
    const bool wrote = writer.write(job);
    const bool ended = writer.end_job();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(wrote && ended) << "a job that did not fit was called done";
    EXPECT_TRUE(files_in(folder).empty()) << "half a file was left";
    EXPECT_FALSE(writer.problem().empty());
    // The next job, with room again, is written.
    ASSERT_TRUE(writer.write("Room again\r\n"));
    ASSERT_TRUE(writer.end_job());
    EXPECT_EQ(files_in(folder).size(), 1u);
}

TEST_F(PdfPrinterTest, LptOneSetToPdf) {
    struct SetClock final : Clock {
        DateTime t{2026, 3, 14, 9, 5, 0, 0};
        DateTime now() override { return t; }
        void sleep_ms(int) override {}
    } clock;
    const fs::path status = tree.root() / "STATUS";
    HostPrinter printer("pdf:" + folder.string(), status.string(), &clock,
                        HostPrinter::kCommandLimit, VK_MODULE_DIR);
    EXPECT_EQ(printer.status(), HostPrinter::kReady);
    ASSERT_TRUE(printer.write("From LPT1\r\n\f"));
    printer.end_job();
    EXPECT_EQ(pdf_pages(folder / "VANTORIK-20260314-090500-1.pdf"),
              (std::vector<std::vector<std::string>>{{"From LPT1"}}))
        << "named by the machine's clock";

    // The status file still rules, and an offline printer takes nothing.
    tree.file("STATUS", "18");
    EXPECT_EQ(printer.status(), HostPrinter::kOffline);
    EXPECT_FALSE(printer.write("lost\r\n"));
    fs::remove(status);

    // A folder that goes away is a printer that is not ready, and a job it cuts short is
    // reported at the next status test.
    ASSERT_TRUE(printer.write("Begun\r\n"));
    const fs::path moved = tree.root() / "MOVED";
    fs::rename(folder, moved);
    printer.end_job();
    EXPECT_EQ(printer.status(), HostPrinter::kOffline);
    EXPECT_EQ(printer.status(), HostPrinter::kOffline) << "the folder is still not there";
    fs::rename(moved, folder);
    EXPECT_EQ(printer.status(), HostPrinter::kReady);

    for (const char* setting : {"pdf:", "pdf:/no/such/folder"}) {
        HostPrinter none(std::string(setting), std::nullopt, nullptr, HostPrinter::kCommandLimit,
                         VK_MODULE_DIR);
        EXPECT_EQ(none.status(), HostPrinter::kOffline) << setting;
        EXPECT_FALSE(none.write("x")) << setting;
    }
}

TEST(PdfJobFileName, DateTimeAndCounter) {
    EXPECT_EQ(pdf_job_file_name(kMorning, 1), "VANTORIK-20260314-090500-1.pdf");
    EXPECT_EQ(pdf_job_file_name(DateTime{1999, 12, 31, 23, 59, 58, 0}, 12),
              "VANTORIK-19991231-235958-12.pdf");
}

}  // namespace
}  // namespace vk::test
