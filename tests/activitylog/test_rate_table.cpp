#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "activitylog/code_names.h"
#include "activitylog/match_mode.h"
#include "activitylog/program.h"
#include "activitylog/rate_table.h"
#include "activitylog/start.h"
#include "support/large_files.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

std::string host_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RateTableFile : ::testing::Test {
    HeadlessMachine pc;
    std::filesystem::path file() const { return pc.vant_dir() / "VK5-S005"; }
    void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
};

TEST(RateRow, LayoutOfTheThreeFields) {
    const std::string row = rate_row("C1", "ACME", "   10.000");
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

TEST_F(RateTableFile, ADamagedFileIsReadRowByRow) {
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
    out.close();
    EXPECT_THROW(run_program(pc, run_activity_log), RateTableTooLong);
}

TEST_F(RateTableFile, AFileLargerThanTheFormatAllowsIsInvalidDataAndLeftAsItIs) {
    make_sparse_file(file(), kEightGigabytes);
    const int status = status_under_memory_limit([&] {
        try {
            load_rate_table(pc.disk);
        } catch (const DosError& e) {
            return e.code() == DosErrorCode::kInvalidData && e.file() == "VK5-S005" ? 0 : 1;
        }
        return 2;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
    EXPECT_EQ(std::filesystem::file_size(file()), kEightGigabytes);
}

}  // namespace
}  // namespace vk::test
