/*
 * Follows usage lines from their making to their removal. A log line and its hours become one line
 * of 24 characters, 2 of code, 8 of hours and 14 of identification, and reading it back gives the
 * hours in thousandths. The file tests put such lines in a work file, sort it into a second file
 * by the identification and in the end remove both. Each file test has a machine and disk of its
 * own, so nothing passes from one to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "activitylog/usage_file.h"
#include "framework/files/log_line.h"
#include "platform/dos_error.h"
#include "platform/headless.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

TEST(UsageLine, CodeHoursAndIdentification) {
    struct Case {
        const char* name;
        std::string item, hours, usage;
    };
    const std::vector<Case> cases = {
        {"identified", "C303-14-199209:05:00SMITH", "0001.500", "C30001.500SMITH         "},
        {"without identification", "A003-14-199209:05:00", "0000.017", "A00000.017              "},
        {"negative hours", "B203-01-199210:00:00ACCOUNT-12345X", "-048.000",
         "B2-048.000ACCOUNT-12345X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The item's date and time are dropped, and its code and identification are set around the
        // hours. A missing identification becomes 14 blanks, so the line is 24 wide either way.
        const std::string u = usage_line(*normalise_line(c.item), c.hours);
        EXPECT_EQ(u, c.usage);
        EXPECT_EQ(u.size(), kUsageLineWidth);
    }
}

TEST(UsageLine, ReadBack) {
    const std::string line = normalise_usage_line("  B2-048.000ACME");
    EXPECT_EQ(line, "B2-048.000ACME          ");
    EXPECT_EQ(usage_line_hours(line), -48000);
    EXPECT_EQ(usage_line_hours("C30001.500SMITH         "), 1500);
    // With five digits before the point only two fit after it, and the result is still in
    // thousandths: 17520.00 reads as 17520000.
    EXPECT_EQ(usage_line_hours("C317520.00SMITH         "), 17520000);
    EXPECT_EQ(normalise_usage_line("C30001.500ABCDEFGHIJKLMNOP"), "C30001.500ABCDEFGHIJKLMN");
}

struct UsageFiles : ::testing::Test {
    HeadlessMachine pc;

    void write_usage(const std::vector<std::string>& lines) {
        SequentialWriter w = open_usage_file(pc.disk);
        for (const auto& l : lines) w.write_line(l);
        w.close();
    }
    std::string sorted() { return pc.disk.read_file(kSortedUsageFile); }
};

TEST_F(UsageFiles, WrittenLineByLine) {
    pc.disk.rewrite_file(kUsageFile, "an older work file\r\n");
    write_usage({"C30001.500SMITH         ", "A00000.017              "});
    EXPECT_EQ(pc.disk.read_file(kUsageFile),
              "C30001.500SMITH         \r\nA00000.017              \r\n");
}

TEST_F(UsageFiles, SortedByTheTextFromTheStartColumn) {
    const std::vector<std::string> unsorted = {
        "C30001.000SMITH         ",  // 0
        "A10002.000JONES        A",  // 1
        "B20003.000ADAMS         ",  // 2
        "D00004.000XXBAKER       ",  // 3
        "A00005.000              ",  // 4
    };
    struct Case {
        const char* name;
        int column;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"column 1: by the whole identification", 1, {4, 2, 1, 0, 3}},
        // From the third character: "ITH", "NES", "AMS", "BAKER" and blanks.
        {"column 3: by its third character on", 3, {4, 2, 3, 0, 1}},
        {"column 14: by the last character", 14, {0, 2, 3, 4, 1}},
        {"column 0 is taken as 1", 0, {4, 2, 1, 0, 3}},
        {"column 15 is taken as 1", 15, {4, 2, 1, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_usage(unsorted);
        sort_usage_file(pc.disk, c.column);
        std::vector<std::string> expected;
        for (int i : c.order) expected.push_back(unsorted[static_cast<std::size_t>(i)]);
        EXPECT_EQ(sorted(), crlf_lines(expected));
        // The unsorted file is left as it was.
        EXPECT_EQ(pc.disk.read_file(kUsageFile), crlf_lines(unsorted));
    }
}

TEST_F(UsageFiles, SortKeepsLinesOfEqualKeysTogether) {
    // The ACME lines stay in the order C3, B2, A1, so neither code nor hours takes part in the
    // comparison.
    write_usage({"C30001.000ACME", "A10002.000BETA", "B20003.000ACME", "A10004.000ACME"});
    sort_usage_file(pc.disk, 1);
    EXPECT_EQ(sorted(),
              crlf_lines({"C30001.000ACME", "B20003.000ACME", "A10004.000ACME", "A10002.000BETA"}));
}

// Lines of equal keys keep the order of the work file, however many there are: a report
// lists one identification's activities in the order they were used.
TEST_F(UsageFiles, ManyLinesOfEqualKeysKeepTheirOrder) {
    std::vector<std::string> lines;
    std::vector<std::string> acme, beta;
    for (int i = 0; i < 200; ++i) {
        char hours[16];
        // The hours number the lines, so one out of its order shows. i * 7 divides by 3 just when
        // i does, which gives 67 BETA lines and 133 ACME lines.
        std::snprintf(hours, sizeof hours, "%04d.000", i);
        const std::string line = std::string("A1") + hours + ((i * 7) % 3 == 0 ? "BETA" : "ACME");
        lines.push_back(line);
        ((i * 7) % 3 == 0 ? beta : acme).push_back(line);
    }
    write_usage(lines);
    sort_usage_file(pc.disk, 1);
    acme.insert(acme.end(), beta.begin(), beta.end());
    EXPECT_EQ(sorted(), crlf_lines(acme));
}

// The byte C7 and the A after it are separate literals because a hex escape takes in every hex
// digit that follows, and A is one. The byte has to sort last as 199; compared as a signed char it
// would be -57 and come first.
TEST_F(UsageFiles, SortComparesCharacterCodes) {
    // Lower case after upper case, and blanks and digits before letters.
    write_usage({"A00001.000acme", "A00001.000ZETA", "A00001.000 LEAD", "A00001.0009TH",
                 "A00001.000\xC7"
                 "A"});
    sort_usage_file(pc.disk, 1);
    EXPECT_EQ(sorted(),
              crlf_lines({"A00001.000 LEAD", "A00001.0009TH", "A00001.000ZETA", "A00001.000acme",
                          "A00001.000\xC7"
                          "A"}));
}

TEST_F(UsageFiles, SortReadsLfLinesAndAnEmptyFile) {
    pc.disk.rewrite_file(kUsageFile, "B00001.000B\nA00001.000A");
    sort_usage_file(pc.disk, 1);
    EXPECT_EQ(sorted(), "A00001.000A\r\nB00001.000B\r\n");

    // The sorted file from above must give way to an empty one. Looking for the file tells an
    // empty result from none at all.
    write_usage({});
    sort_usage_file(pc.disk, 1);
    EXPECT_TRUE(pc.disk.find_first(kSortedUsageFile));
    EXPECT_EQ(sorted(), "");
}

TEST_F(UsageFiles, SortWithoutAWorkFileFails) {
    try {
        sort_usage_file(pc.disk, 1);
        FAIL() << "sorted a missing file";
    } catch (const DosError& e) {
        EXPECT_EQ(e.code(), DosErrorCode::kFileNotFound);
    }
    EXPECT_FALSE(pc.disk.find_first(kSortedUsageFile));
}

TEST_F(UsageFiles, SortOnAFullDiskLeavesNoSortedFile) {
    write_usage({"A00001.000B", "A00001.000A"});
    // The limit is set after the work file is written, so it is the sort that meets it: two lines
    // of 13 bytes with their line ends against room for 5.
    pc.disk.faults().full_after_bytes = 5;
    EXPECT_THROW(sort_usage_file(pc.disk, 1), DosError);
    EXPECT_FALSE(pc.disk.find_first(kSortedUsageFile));
}

TEST_F(UsageFiles, RemovedAfterTheSummary) {
    write_usage({"A00001.000A"});
    sort_usage_file(pc.disk, 1);
    remove_usage_files(pc.disk);
    EXPECT_FALSE(pc.disk.find_first(kUsageFile));
    EXPECT_FALSE(pc.disk.find_first(kSortedUsageFile));
}

}  // namespace
}  // namespace vk::test
