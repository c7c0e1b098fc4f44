/*
 * Follows the rate table from its file to its use: rows of 33 characters are read from VK5-S005
 * into a table of 100, saved back in quotes without the free rows, and attached to the names of
 * the activities they belong to. A file with more than 100 used rows is refused by an exception
 * and left as it was, and at start-up this stops the program. The tests write and read the file
 * through host streams, so the bytes they compare do not depend on the code being checked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "activitylog/match_mode.h"
#include "activitylog/program.h"
#include "activitylog/start.h"
#include "framework/files/code_names.h"
#include "framework/files/rate_table.h"
#include "support/large_files.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// Binary mode keeps CR and LF as they stand, so the text can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string host_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RateTableFile : ::testing::Test {
    HeadlessMachine pc;
    std::filesystem::path file() const { return pc.vant_dir() / "VK5-S005"; }
    // The stream is a temporary: it replaces the file and closes it at the end of the statement,
    // so a load right after sees all of it.
    void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
};

TEST(RateRow, LayoutOfTheThreeFields) {
    const std::string row = rate_row("C1", "ACME", "   10.000");
    // Counted from 0, the code stands at 1, the filter at 6 and the rate at 23, with the bars at 4
    // and 21. The fields of 2, 14 and 9 characters come to 33 with the bars and the blanks around
    // them.
    EXPECT_EQ(row, " C1 \xB3 ACME           \xB3    10.000 ");
    EXPECT_EQ(row.size(), 33u);
    EXPECT_EQ(row_code(row), "C1");
    EXPECT_EQ(row_filter(row), "ACME          ");
    EXPECT_EQ(row_rate(row), "   10.000");
    EXPECT_EQ(blank_rate_row(), "    \xB3                \xB3           ");
}

TEST_F(RateTableFile, AMissingTableIsCreatedEmpty) {
    const RateTable t = load_rate_table(pc.disk);
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(std::filesystem::file_size(file()), 0u);
    EXPECT_EQ(t.count, 0);
    for (const std::string& row : t.rows) ASSERT_EQ(row, blank_rate_row());
}

TEST_F(RateTableFile, SavingWritesTheUsedRowsQuotedAndCompactsTheTable) {
    RateTable t = load_rate_table(pc.disk);
    // The rows are set without touching count, which is still 0, so the save has to find the used
    // ones by their content. Rows 0, 4 and 99 then move up to 0, 1 and 2 in the caller's table as
    // well as in the file.
    t.rows[0] = rate_row("C1", "", "   10.000");
    t.rows[4] = rate_row("**", "", "    5.000");  // a free slot before it closes up
    t.rows[99] = rate_row("Z0", "", "    1.500");
    save_rate_table(pc.disk, t);
    const std::string expected = "\"" + rate_row("C1", "", "   10.000") + "\"\r\n\"" +
                                 rate_row("**", "", "    5.000") + "\"\r\n\"" +
                                 rate_row("Z0", "", "    1.500") + "\"\r\n";
    EXPECT_EQ(host_text(file()), expected);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(row_code(t.rows[1]), "**");
    EXPECT_EQ(row_code(t.rows[2]), "Z0");
    EXPECT_EQ(t.rows[3], blank_rate_row());

    const RateTable again = load_rate_table(pc.disk);
    EXPECT_EQ(again.count, 3);
    EXPECT_EQ(again.rows, t.rows);
}

TEST_F(RateTableFile, AHundredRowsAreReadAndMoreAreRefusedWithTheFileUntouched) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "\"" + rate_row("A" + std::to_string(i % 9), "", "1") + "\"\r\n";
    // The blank lines go only into the file, not into text, so the row added below comes directly
    // after the hundredth.
    write(text + "   \r\n\r\n");
    EXPECT_EQ(load_rate_table(pc.disk).count, 100) << "empty lines after the last row lose nothing";

    text += "\"" + rate_row("B1", "", "1") + "\"\r\n";
    write(text);
    try {
        load_rate_table(pc.disk);
        FAIL() << "a 101st row was taken";
    } catch (const RateTableTooLong& e) {
        EXPECT_STREQ(e.what(), "More than 100 rates in VK5-S005");
    }
    EXPECT_EQ(host_text(file()), text);
}

// A table is refused when its save would have to drop a row that holds something: when
// it has more than 100 used rows. Free rows (the blank row, an empty line, a line of
// blanks) hold nothing: a file of more than 100 rows is held without them, in order.
TEST_F(RateTableFile, ATableIsRefusedExactlyWhenItsSaveWouldDropAUsedRow) {
    // A file from a pattern: a number n for n used rows, "E" an empty line, "S" a line of
    // blanks, "B" the blank row quoted, "Q" 33 blanks quoted.
    struct Part {
        int used = 0;
        const char* free = "";
    };
    struct Case {
        const char* name;
        std::vector<Part> parts;
        bool taken;
    };
    // 99 rows, BE and 1 row make 102 lines, but the 100 used rows fit once the two free ones go.
    // With 2 rows at the end 101 are used, and the file is refused.
    const std::vector<Case> cases = {
        {"99 rows", {{99}}, true},
        {"100 rows", {{100}}, true},
        {"101 rows", {{101}}, false},
        {"50 rows, an empty line and 50 rows", {{50}, {0, "E"}, {50}}, true},
        {"50 rows, the blank row and 50 rows", {{50}, {0, "B"}, {50}}, true},
        {"50 rows, a line of blanks and 50 rows", {{50}, {0, "S"}, {50}}, true},
        {"50 rows, 33 blanks quoted and 50 rows", {{50}, {0, "Q"}, {50}}, true},
        {"50 rows, an empty line and 51 rows", {{50}, {0, "E"}, {51}}, false},
        {"99 rows, two blank rows and a row", {{99}, {0, "BE"}, {1}}, true},
        {"99 rows, two blank rows and two rows", {{99}, {0, "BE"}, {2}}, false},
        {"blank rows among 100 rows", {{1}, {0, "EB"}, {49}, {0, "SQ"}, {49}, {0, "B"}, {1}}, true},
        {"40 blank rows between 60 and 40 rows",
         {{60}, {0, "BBBBBBBBBBEEEEEEEEEESSSSSSSSSSQQQQQQQQQQ"}, {40}},
         true},
        {"blank rows before 100 rows", {{0, "EB"}, {100}}, true},
        {"100 rows and a blank row", {{100}, {0, "E"}}, true},
        {"100 rows and blank rows of every kind", {{100}, {0, "ESBQ"}}, true},
        {"99 rows and blank rows", {{99}, {0, "BBB"}}, true},
        {"101 rows and a blank row", {{101}, {0, "B"}}, false},
        {"a blank row and 101 rows", {{0, "E"}, {101}}, false},
        {"blank rows among 100 rows that fit", {{10}, {0, "EBQ"}, {87}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        std::vector<std::string> rows;  // each line of the file as a row
        std::vector<std::string> used;
        for (const Part& part : c.parts) {
            for (int i = 0; i < part.used; ++i) {
                // The number in the filter field, ROW 1 and up across all the parts, makes every
                // used row different, so a lost or moved row shows.
                used.push_back(rate_row("C1", "ROW " + std::to_string(used.size() + 1), "1"));
                rows.push_back(used.back());
                text += "\"" + used.back() + "\"\r\n";
            }
            for (const char* f = part.free; *f; ++f) {
                const std::string blanks(33, ' ');
                switch (*f) {
                    case 'E':
                        text += "\r\n";
                        break;
                    case 'S':
                        text += "     \r\n";
                        break;
                    case 'B':
                        text += "\"" + blank_rate_row() + "\"\r\n";
                        break;
                    case 'Q':
                        text += "\"" + blanks + "\"\r\n";
                        break;
                }
                // Only the blank row keeps its two bars; an empty line, a line of blanks and
                // quoted blanks are each held as 33 blanks.
                rows.push_back(*f == 'B' ? blank_rate_row() : blanks);
            }
        }
        write(text);
        if (!c.taken) {
            EXPECT_THROW(load_rate_table(pc.disk), RateTableTooLong);
            EXPECT_EQ(host_text(file()), text) << "a refused file is left as it is";
            continue;
        }
        RateTable t;
        try {
            t = load_rate_table(pc.disk);
        } catch (const RateTableTooLong&) {
            ADD_FAILURE() << "refused";
            continue;
        }
        // Rows that fit stand as the file has them; more are held without the free ones.
        const std::vector<std::string>& held = rows.size() <= 100 ? rows : used;
        EXPECT_EQ(t.count, static_cast<int>(held.size()));
        EXPECT_EQ(std::vector<std::string>(t.rows.begin(), t.rows.begin() + t.count), held);
        for (int i = t.count; i < 100; ++i) {
            ASSERT_EQ(t.rows[static_cast<std::size_t>(i)], blank_rate_row()) << "row " << i + 1;
        }
        // Every used row survives the save, in order.
        save_rate_table(pc.disk, t);
        const RateTable saved = load_rate_table(pc.disk);
        std::vector<std::string> saved_used;
        for (const std::string& row : saved.rows) {
            if (!is_free_rate_row(row)) saved_used.push_back(row);
        }
        EXPECT_EQ(saved_used, used);
    }
}

TEST_F(RateTableFile, ADamagedFileIsReadRowByRow) {
    // Six rows come from five lines: a short row filled to 33, a quote left open, an empty line,
    // C3 and C4 split at the comma on a line ended by LF alone, and a last row with no line end.
    write("\" C1 \xB3 SHORT\"\r\n\" C2 NO END QUOTE\r\n\r\nC3,C4\n\"" + rate_row("C5", "", "5") +
          "\"");
    const RateTable t = load_rate_table(pc.disk);
    ASSERT_EQ(t.count, 6);
    EXPECT_EQ(t.rows[0], fit(" C1 \xB3 SHORT", 33));
    EXPECT_EQ(t.rows[1], fit(" C2 NO END QUOTE", 33)) << "the open quote ends with its line";
    EXPECT_EQ(t.rows[2], std::string(33, ' '));
    EXPECT_EQ(t.rows[3], fit("C3", 33));
    EXPECT_EQ(t.rows[4], fit("C4", 33));
    EXPECT_EQ(t.rows[5], rate_row("C5", "", "5"));
}

TEST(CodeNames, NamesAreCutOrFilledTo36AndTheFixedCodesHaveTheirTexts) {
    SetupRecord s;
    s.activities[0].name = "Word";
    s.activities[0].subs[2].name = std::string(40, 'x');
    const CodeNames n = names_from_setup(s);
    // Number 0 names the activity itself and 1 and up its subs, so number 3 reads subs[2].
    EXPECT_EQ(code_name(n, 'A', 0), "Word" + std::string(32, ' '));
    EXPECT_EQ(code_name(n, 'A', 3), std::string(36, 'x'));
    EXPECT_EQ(code_name(n, 'Y', 0), "Other Activity - Non Menu" + std::string(11, ' '));
    EXPECT_EQ(code_name(n, 'Z', 0), "** VANTORIK **" + std::string(22, ' '));
    EXPECT_EQ(code_name(n, 'Y', 1), std::string(36, ' '));
    EXPECT_EQ(code_name(n, 'W', 0), std::string(36, ' '));
}

TEST(CodeNames, AttachedRatesComeFromTheFirstRowOfACodeAndTheLastWildcards) {
    RateTable t;
    t.rows.fill(blank_rate_row());
    const std::string rows[] = {rate_row("C1", "", "   10.000"),
                                rate_row("**", "", "    5.000"),
                                rate_row("C1", "", "   99.000"),
                                rate_row("**", "", "    6.000"),
                                rate_row("", std::string(14, '*'), "   20.000"),
                                rate_row("Y0", "", "    2.000")};
    for (const std::string& r : rows) t.rows[static_cast<std::size_t>(t.count++)] = r;
    CodeNames n = names_from_setup(SetupRecord{});
    attach_rates(n, t);
    EXPECT_EQ(code_rate_text(n, 'C', 1), "   10.000") << "the first C1 row applies";
    // C2 has no row of its own and gets blanks: the ** rate is not copied to single codes but kept
    // apart in wildcard_code_rate, in thousandths, so 6.000 is 6000.
    EXPECT_EQ(code_rate_text(n, 'C', 2), std::string(9, ' '));
    EXPECT_EQ(code_rate_text(n, 'Y', 0), "    2.000");
    EXPECT_EQ(code_rate_text(n, 'W', 0), std::string(9, ' '));
    EXPECT_EQ(n.wildcard_code_rate, 6000) << "the last ** row applies";
    EXPECT_EQ(n.wildcard_filter_rate, 20000);
    EXPECT_EQ(code_name(n, 'C', 1), std::string(36, ' ')) << "the name keeps its 36 characters";
}

TEST(ActivityLogStartUp, ReadsTheRateTableAndGivesTheNamesTheirRates) {
    HeadlessMachine pc;
    SetupRecord s = colour_setup();
    s.activities[2].subs[0].name = "Invoices";
    // Setup and rate file must be in place before start_activity_log, which takes the names and
    // their rates from them. Activity index 2 is C and sub index 0 is number 1, hence the code C1.
    write_setup(pc, s);
    std::ofstream(pc.vant_dir() / "VK5-S005", std::ios::binary)
        << "\"" << rate_row("C1", "", "   10.000") << "\"\r\n";
    ActivityLogState st(pc.machine());
    start_activity_log(st);
    EXPECT_EQ(st.rates.count, 1);
    EXPECT_EQ(code_name(st.names, 'C', 1), "Invoices" + std::string(28, ' '));
    EXPECT_EQ(code_rate_text(st.names, 'C', 1), "   10.000");
}

TEST(ActivityLogStartUp, ATableOfMoreThan100RowsStopsTheProgramBeforeItsMenu) {
    HeadlessMachine pc;
    write_setup(pc, colour_setup());
    std::ofstream out(pc.vant_dir() / "VK5-S005", std::ios::binary);
    for (int i = 0; i < 101; ++i) out << "\"" << rate_row("C1", "", "1") << "\"\r\n";
    // The stream has to be closed first: rows still in its buffer would not be in the file, and
    // with fewer than 101 there the table would not be refused.
    out.close();
    EXPECT_THROW(run_program(pc, run_activity_log), RateTableTooLong);
}

TEST_F(RateTableFile, AFileLargerThanTheFormatAllowsIsInvalidDataAndLeftAsItIs) {
    make_sparse_file(file(), kEightGigabytes);
    // The load runs in a process of its own under a memory limit, so one that took in the whole
    // file could not bring down the test program. The exit status carries the result: 0 for the
    // expected error, 1 for another DosError, 2 for no error at all.
    const int status = status_under_memory_limit([&] {
        try {
            load_rate_table(pc.disk);
        } catch (const DosError& e) {
            return e.code() == DosErrorCode::kInvalidData && e.file() == "VK5-S005" ? 0 : 1;
        }
        return 2;
    });
    // An exit code means something only for a process that ended by itself, so WIFEXITED comes
    // first; one killed by a signal fails here with its status described.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
    EXPECT_EQ(std::filesystem::file_size(file()), kEightGigabytes);
}

}  // namespace
}  // namespace vk::test
