// The usage records of a report run: ordered by the identification from the sort start
// column on, equal keys in the order their pairs were read, the same whether they stay in
// memory or pass through the work files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "activitylog/usage_file.h"
#include "activitylog/usage_records.h"
#include "platform/dos_error.h"
#include "platform/headless.h"
#include "support/dos_errors.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

namespace fs = std::filesystem;

// Feeds usage records with made-up pairs and checks what comes back against a plain stable sort of
// the same pairs. The usual path is add() for the pairs, then finish(), then next() until it gives
// false, with entries and pairs turned into the same text so that lists of strings can be
// compared. A small memory budget forces the records to disk. Other tests harm the work file at a
// chosen step: gone before finish() gives false, damaged gives a DosError, deleted after finish()
// does no harm. Tests that run several cases on one machine remove the work file after each, so
// that the next case starts without one.
struct Pair {
    char main_code, sub_code;
    std::string identification;  // 14 characters
    Thousandths hours;
};

// Code, identification, a slash and the hours. The overload for a pair builds the same text, so an
// entry read back equals the pair it came from only if all its parts survived.
std::string as_line(const UsageEntry& e) {
    return std::string(e.code) + std::string(e.identification) + "/" + std::to_string(e.hours);
}
// The braces make a string of the two characters, "A1" for 'A' and '1'. With round brackets the
// first character would be taken as a count, giving 65 copies of '1'.
std::string as_line(const Pair& p) {
    return std::string{p.main_code, p.sub_code} + p.identification + "/" + std::to_string(p.hours);
}

// Pairs with identifications that share their ends and beginnings, blanks, lower case and
// high characters, and hours of every size an hours text can show.
std::vector<Pair> sample_pairs(std::size_t n, unsigned seed) {
    // Each text is 14 characters long. From column 3 on, "A SMITH", "B SMITH" and "XXSMITH" are
    // all "SMITH" and blanks, so they become equal keys there though they differ at column 1.
    const std::vector<std::string> ids = {
        "SMITH         ", "SMITHSON      ",       "A SMITH       ", "B SMITH       ",
        "              ", "smith         ",       "ROOM 101      ", "ROOM 102      ",
        "XXSMITH       ", "\xB3\xC4 HIGH       ", "ZZZZZZZZZZZZZZ", "  LEADING     ",
        "JONES         ", "JONES JR      "};
    const std::vector<Thousandths> hours = {0,       1,       17,          1500,       -48000,
                                            9999999, -999999, 99999999000, -9999999000};
    // A fixed seed gives the same pairs on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::vector<Pair> out;
    for (std::size_t i = 0; i < n; ++i) {
        // Values in braces are evaluated from left to right, so the four draws are taken in a
        // fixed order.
        out.push_back({static_cast<char>('A' + rng() % 26), static_cast<char>('0' + rng() % 9),
                       ids[rng() % ids.size()], hours[rng() % hours.size()]});
    }
    return out;
}

// The order the summary needs, by a plain stable sort of the keys.
std::vector<std::string> expected_order(std::vector<Pair> pairs, int column) {
    // Columns count from 1: column 3 skips two characters. The caller must pass at least 1, since
    // 0 would wrap to a huge offset and substr would throw.
    const std::size_t at = static_cast<std::size_t>(column - 1);
    // The sort must be stable, because the order of pairs with equal keys is part of what is
    // expected.
    std::stable_sort(pairs.begin(), pairs.end(), [at](const Pair& a, const Pair& b) {
        // Characters compare as unsigned values here, so the identification that begins with \xB3
        // comes after the lower case ones.
        return std::string_view(a.identification).substr(at) <
               std::string_view(b.identification).substr(at);
    });
    std::vector<std::string> out;
    for (const Pair& p : pairs) out.push_back(as_line(p));
    return out;
}

// Needs a finish() that gave true, and uses the entries up. Each entry is turned into text at once
// because the next call fills the same object again.
std::vector<std::string> read_all(UsageRecords& records) {
    std::vector<std::string> out;
    UsageEntry e;
    while (records.next(e)) out.push_back(as_line(e));
    return out;
}

struct UsageRecordsTest : ::testing::Test {
    HeadlessMachine pc;
    bool work_file(const char* name) const { return fs::exists(pc.vant_dir() / name); }
};

TEST_F(UsageRecordsTest, WorkFilesGiveTheOrderOfTheSortInMemory) {
    struct Case {
        const char* name;
        std::size_t pairs;
        int column;
        std::size_t memory_bytes;
        bool spills;
    };
    // At column 14 the key is one character: a blank for all the sample identifications but the
    // one of Zs. Those cases therefore mostly test that equal keys keep their order.
    const std::vector<Case> cases = {
        {"in memory, column 1", 500, 1, kUsageMemoryBytes, false},
        {"in memory, column 3", 500, 3, kUsageMemoryBytes, false},
        {"in memory, column 14", 500, 14, kUsageMemoryBytes, false},
        {"a spill at nearly every pair", 300, 1, 100, true},
        {"a few spills, column 1", 5000, 1, 24 * 1000, true},
        {"a few spills, column 3", 5000, 3, 24 * 1000, true},
        {"a few spills, column 7", 5000, 7, 24 * 700, true},
        {"a few spills, column 14", 5000, 14, 24 * 1000, true},
        {"an out-of-range column is 1", 2000, 0, 24 * 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed is the number of pairs, so the cases with 5000 pairs sort the same input by
        // different columns.
        const std::vector<Pair> pairs = sample_pairs(c.pairs, static_cast<unsigned>(c.pairs));
        UsageRecords records(pc.disk, c.column, c.memory_bytes);
        for (const Pair& p : pairs) {
            records.add(p.main_code, p.sub_code, p.identification, p.hours);
        }
        // The count includes the pairs that have already gone to the work file.
        EXPECT_EQ(records.size(), c.pairs);
        EXPECT_EQ(records.spilled(), c.spills);
        // Either name will do for a spill. A case that stays in memory must have made neither
        // file.
        EXPECT_EQ(work_file("VKX-S003") || work_file("VKX-S004"), c.spills);
        ASSERT_TRUE(records.finish());
        // The case with column 0 is compared with the order for column 1.
        EXPECT_EQ(read_all(records), expected_order(pairs, c.column < 1 ? 1 : c.column));
        records.remove_work_file();
        EXPECT_FALSE(work_file("VKX-S003"));
        EXPECT_FALSE(work_file("VKX-S004"));
    }
}

TEST_F(UsageRecordsTest, EqualKeysKeepTheOrderTheirPairsWereRead) {
    // 48 bytes for 21 pairs, so equal keys have to keep their order across spills.
    UsageRecords records(pc.disk, 1, 24 * 2);
    const std::string smith = "SMITH         ";
    // The hours are the loop number and so show the order of adding. The second code character
    // starts again at '0' when i is 9, so a sort that also looked at the code would put that pair
    // before the one with i = 1.
    for (int i = 0; i < 20; ++i) records.add('A', static_cast<char>('0' + i % 9), smith, i);
    // Added last but expected first, which shows that the keys are sorted and not just passed
    // through.
    records.add('B', '0', "ADAMS         ", 99);
    ASSERT_TRUE(records.spilled());
    ASSERT_TRUE(records.finish());
    std::vector<std::string> want = {"B0ADAMS         /99"};
    for (int i = 0; i < 20; ++i) {
        want.push_back(std::string{'A', static_cast<char>('0' + i % 9)} + smith + "/" +
                       std::to_string(i));
    }
    EXPECT_EQ(read_all(records), want);
}

TEST_F(UsageRecordsTest, TheWorkFileIsTheOwnersAlone) {
    UsageRecords records(pc.disk, 1, 100);
    records.add('A', '1', "SMITH         ", 1500);
    records.add('A', '2', "JONES         ", 250);
    ASSERT_TRUE(records.spilled());
    const fs::path file =
        work_file("VKX-S003") ? pc.vant_dir() / "VKX-S003" : pc.vant_dir() / "VKX-S004";
    // lstat does not follow a link, so a symbolic link at this name would fail the check for a
    // regular file.
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask leaves the permission bits: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(UsageRecordsTest, AWorkFileGoneBeforeTheSummaryIsAMissingFile) {
    UsageRecords records(pc.disk, 1, 100);
    records.add('A', '1', "SMITH         ", 1500);
    records.add('A', '2', "JONES         ", 250);
    ASSERT_TRUE(records.spilled());
    // Removing a name that does not exist is no error, so both can be removed without asking which
    // one was used.
    fs::remove(pc.vant_dir() / "VKX-S003");
    fs::remove(pc.vant_dir() / "VKX-S004");
    EXPECT_FALSE(records.finish());
}

TEST_F(UsageRecordsTest, AWorkFileNotAsWrittenIsAnError) {
    UsageRecords records(pc.disk, 1, 4 * 1000);
    for (int i = 0; i < 3000; ++i) records.add('A', '1', "SMITH         ", i);
    ASSERT_TRUE(records.spilled());
    // Cut while it is written: what was written before the cut is gone.
    const fs::path file = pc.vant_dir() / "VKX-S003";
    // Without this, a file shorter than 100 bytes would be lengthened by the resize and not cut.
    ASSERT_GT(fs::file_size(file), 100u);
    fs::resize_file(file, 100);
    // The error may come from finish() or from a later read. A finish() that only gave false would
    // fail the test, since a damaged file is not a missing one.
    EXPECT_THROW(
        {
            if (records.finish()) read_all(records);
        },
        DosError);
}

// Identifications that share their key from a later column on, their records mixed, and
// hours at the edges of what one record word holds and beyond: the same order from memory
// as through the work file, however often the records go there.
TEST_F(UsageRecordsTest, SharedKeysAndHoursAtTheEdgesGiveOneOrder) {
    const std::vector<std::string> ids = {"A SMITH       ", "B SMITH       ", "XXSMITH       ",
                                          "A JONES       ", "B JONES       ", "SMITH         ",
                                          "              ", "ZZ            "};
    // 8388607 is 2^23 - 1 and -8388608 is -2^23. Each stands beside the first value past it, and
    // the list ends with the largest and smallest values of the type.
    const std::vector<Thousandths> hours = {0,
                                            -1,
                                            1,
                                            8388607,
                                            8388608,
                                            -8388608,
                                            -8388609,
                                            17568000,
                                            -8784000,
                                            std::numeric_limits<Thousandths>::max(),
                                            std::numeric_limits<Thousandths>::min()};
    std::mt19937 rng(7);
    std::vector<Pair> pairs;
    for (int i = 0; i < 3000; ++i) {
        pairs.push_back({static_cast<char>('A' + rng() % 26), static_cast<char>('0' + rng() % 9),
                         ids[rng() % ids.size()], hours[rng() % hours.size()]});
    }
    struct Case {
        const char* name;
        int column;
        std::size_t memory_bytes;
        bool spills;
    };
    // All these identifications end in a blank, so at column 14 every key is equal and the
    // expected order is simply the order of adding.
    const std::vector<Case> cases = {
        {"column 1 in memory", 1, kUsageMemoryBytes, false},
        {"column 3 in memory", 3, kUsageMemoryBytes, false},
        {"column 1 spilled", 1, 2000, true},
        {"column 3 spilled", 3, 2000, true},
        {"column 3 spilled at every pair", 3, 10, true},
        {"column 14 spilled", 14, 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsageRecords records(pc.disk, c.column, c.memory_bytes);
        for (const Pair& p : pairs) records.add(p.main_code, p.sub_code, p.identification, p.hours);
        EXPECT_EQ(records.spilled(), c.spills);
        ASSERT_TRUE(records.finish());
        EXPECT_EQ(read_all(records), expected_order(pairs, c.column));
        records.remove_work_file();
        EXPECT_FALSE(work_file("VKX-S003"));
    }
}

// Thousands of identifications with a pair or two each.
TEST_F(UsageRecordsTest, ManyDistinctKeys) {
    std::mt19937 rng(11);
    std::vector<Pair> pairs;
    for (int i = 0; i < 20000; ++i) {
        // Room for "U", seven digits, six blanks and the closing null. The string made from it
        // takes the 14 characters without the null.
        char id[15];
        std::snprintf(id, sizeof id, "U%07u      ", static_cast<unsigned>(rng() % 15000));
        pairs.push_back({'C', '3', std::string(id, 14), static_cast<Thousandths>(rng() % 5000)});
    }
    // From column 5 on only the last four digits count, so U0001234 and U0011234 share the key
    // 1234 there but differ at column 1.
    for (const int column : {1, 5}) {
        for (const std::size_t memory : {kUsageMemoryBytes, std::size_t{100000}}) {
            SCOPED_TRACE("column " + std::to_string(column) + ", " + std::to_string(memory) +
                         " bytes");
            UsageRecords records(pc.disk, column, memory);
            for (const Pair& p : pairs) {
                records.add(p.main_code, p.sub_code, p.identification, p.hours);
            }
            EXPECT_EQ(records.spilled(), memory != kUsageMemoryBytes);
            ASSERT_TRUE(records.finish());
            EXPECT_EQ(read_all(records), expected_order(pairs, column));
            records.remove_work_file();
        }
    }
}

// A pair within a year takes one word of the budget, so a million pairs of a few hundred
// people fit in 4 MB and need no work file.
TEST_F(UsageRecordsTest, APairTakesAWordOfTheBudget) {
    // 4194304 bytes for a million pairs is about 4.19 bytes each, which leaves little beyond four
    // bytes a pair for the identifications.
    UsageRecords records(pc.disk, 1, std::size_t{4} << 20);
    std::mt19937 rng(3);
    for (int i = 0; i < 1000000; ++i) {
        const std::string id = "USER" + std::to_string(rng() % 200);
        records.add('A', '1', id, static_cast<Thousandths>(rng() % 3000));
    }
    EXPECT_FALSE(records.spilled());
    EXPECT_FALSE(work_file("VKX-S003"));
    ASSERT_TRUE(records.finish());
    UsageEntry e;
    std::uint64_t lines = 0;
    while (records.next(e)) ++lines;
    EXPECT_EQ(lines, 1000000u);
}

// Lists far longer than a block of memory, through several runs: each key's pairs come in
// the order they were added, the keys ascending, none lost.
TEST_F(UsageRecordsTest, LongListsAcrossBlocksAndRuns) {
    for (const int column : {1, 3}) {
        SCOPED_TRACE("column " + std::to_string(column));
        UsageRecords records(pc.disk, column, std::size_t{2} << 20);
        std::mt19937 rng(9);
        const int pairs = 1200000;
        // The hours rise with every pair added, so within one key they must come back strictly
        // rising.
        for (int i = 0; i < pairs; ++i) {
            // There are 150 identifications. From column 3 on some of them merge: N12-1 and N22-1
            // both give "2-1".
            const std::string id = "N" + std::to_string(rng() % 50) + "-" + std::to_string(i % 3);
            records.add('D', '4', id, i);
        }
        EXPECT_TRUE(records.spilled());
        ASSERT_TRUE(records.finish());
        const std::size_t at = static_cast<std::size_t>(column - 1);
        UsageEntry e;
        std::string key;
        // Below the smallest hours added, 0, so the first pair of a key passes the test for rising
        // hours.
        Thousandths last = -1;
        int lines = 0;
        bool in_order = true;
        while (records.next(e)) {
            const std::string_view k = e.identification.substr(at);
            if (lines == 0 || k != key) {
                // A new key must be greater than the one before. A key whose pairs came back in
                // two separate groups would fail here.
                in_order = in_order && (lines == 0 || std::string_view(key) < k);
                // Copied because k only views text reached through e, which the next call fills
                // again.
                key = std::string(k);
                last = -1;
            }
            in_order = in_order && e.hours > last && e.code == "D4";
            last = e.hours;
            ++lines;
        }
        EXPECT_TRUE(in_order);
        // Strictly rising hours rule out a pair given twice under one key, and the count shows
        // that none is missing.
        EXPECT_EQ(lines, pairs);
        records.remove_work_file();
    }
}

// The work file cut or overwritten after the summary began reading it.
TEST_F(UsageRecordsTest, AWorkFileChangedWhileItIsReadIsAnError) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
    };
    const std::vector<Case> cases = {
        {"cut", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"cut within a key group", [](const fs::path& file) { fs::resize_file(file, 150000); }},
        {"overwritten with zeros",
         [](const fs::path& file) {
             const auto size = fs::file_size(file);
             // Opening with std::ios::in as well keeps the file from being emptied, so the zeros
             // replace the bytes in place and the size stays the same.
             std::ofstream(file, std::ios::binary | std::ios::in)
                 << std::string(static_cast<std::size_t>(size), '\0');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsageRecords records(pc.disk, 1, std::size_t{1} << 20);
        for (int i = 0; i < 600000; ++i) {
            records.add('A', '1', i % 2 == 0 ? "SMITH         " : "JONES         ", i % 4000);
        }
        ASSERT_TRUE(records.spilled());
        ASSERT_TRUE(records.finish());
        // Comes after finish() and before the first next(), so the damage can only be noticed
        // while reading.
        c.change(pc.vant_dir() / "VKX-S003");
        EXPECT_THROW(read_all(records), DosError);
        records.remove_work_file();
    }
}

// The runs are opened by finish(): a work file deleted after it is still read whole.
TEST_F(UsageRecordsTest, AWorkFileDeletedOnceTheSummaryBeganIsReadWhole) {
    const std::vector<Pair> pairs = sample_pairs(5000, 5);
    UsageRecords records(pc.disk, 3, 4000);
    for (const Pair& p : pairs) records.add(p.main_code, p.sub_code, p.identification, p.hours);
    ASSERT_TRUE(records.spilled());
    ASSERT_TRUE(records.finish());
    // On a POSIX system a file that is open stays readable after its name is removed.
    fs::remove(pc.vant_dir() / "VKX-S003");
    EXPECT_EQ(read_all(records), expected_order(pairs, 3));
    // The name is already gone here, and the clean-up has to cope with that.
    records.remove_work_file();
}

// The work file overwritten before the summary: its first group is not one a run writes.
TEST_F(UsageRecordsTest, AWorkFileOverwrittenBeforeTheSummaryIsAnError) {
    UsageRecords records(pc.disk, 3, 1000);
    for (int i = 0; i < 500; ++i) records.add('B', '2', "A SMITH       ", i);
    ASSERT_TRUE(records.spilled());
    const fs::path file = pc.vant_dir() / "VKX-S003";
    // Makes sure that the 100 bytes written below replace run data and do not lengthen the file.
    ASSERT_GT(fs::file_size(file), 100u);
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before finish() opens it.
    std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out)
        << std::string(100, '\xFF');
    EXPECT_THROW(
        {
            if (records.finish()) read_all(records);
        },
        DosError);
}

TEST_F(UsageRecordsTest, NoPairNoLine) {
    UsageRecords records(pc.disk, 1);
    // With nothing added finish() still gives true: an empty list is not a missing work file.
    ASSERT_TRUE(records.finish());
    UsageEntry e;
    EXPECT_FALSE(records.next(e));
    EXPECT_FALSE(work_file("VKX-S003"));
}

}  // namespace
}  // namespace vk::test
