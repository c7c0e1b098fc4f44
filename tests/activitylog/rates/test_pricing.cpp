/*
 * Checks which row of the rate table prices a billing line. A name summary line takes the rate of
 * its own code, or the "**" row when that rate is missing or zero; an identification summary line
 * does the same without a filter, and with one takes the filter's rate or else the row of fourteen
 * asterisks. The tests build a table with table_of, attach its rates to the code names with
 * priced_names, and ask for an amount. With 1000, one hour, the amount equals the rate.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "activitylog/id_filter.h"
#include "activitylog/rates/pricing.h"
#include "framework/files/code_names.h"
#include "framework/screen.h"

namespace vk::test {
namespace {

using namespace activitylog;

// As wide as the filter field, so it fills the field completely.
const std::string kWildcardFilter(14, '*');

// Rows keep the order given, which matters where a code or a filter can match more than one row.
RateTable table_of(std::initializer_list<std::string> rows) {
    RateTable t;
    t.rows.fill(blank_rate_row());
    for (const std::string& r : rows) t.rows[static_cast<std::size_t>(t.count++)] = r;
    return t;
}

// The setup is a default one because only the rates matter here, not the names.
CodeNames priced_names(const RateTable& t) {
    CodeNames n = names_from_setup(SetupRecord{});
    attach_rates(n, t);
    return n;
}

// Brings the field to its 14 columns. Leading blanks in it matter, as they count in character
// matching.
IdFilter filter_of(const char* field, MatchMode mode) {
    return make_id_filter("1", fit(field, 14), mode);
}

// 2500 is 2.500 hours: 25.000 at the 10.000 of C1, and 12.500 at the wildcard's 5.000.
TEST(NameSummaryAmount, CodeRateElseWildcardCodeRate) {
    const RateTable t =
        table_of({rate_row("C1", "", "   10.000"), rate_row("**", "", "    5.000")});
    const CodeNames n = priced_names(t);
    EXPECT_EQ(name_line_amount(n, 'C', 1, 2500), 25000) << "C1 by its own row";
    EXPECT_EQ(name_line_amount(n, 'C', 2, 2500), 12500) << "C2 by the ** row";
    EXPECT_EQ(name_line_amount(n, 'W', 0, 2500), 12500) << "W has no rate of its own";
    EXPECT_EQ(name_line_amount(n, 'Y', 3, 1000), 5000) << "sub codes of Y have no rate";
    EXPECT_EQ(name_line_amount(n, 'C', 1, 0), 0) << "no hours stay 0 after the fall-through";
}

// The "**" rate of 5.000 differs from the other rates in the table, so an amount of 5000 shows
// that the code had none of its own. A7 and V7 have no row: code_rate gives 0 for them, and the
// step to the wildcard is taken only when a line is priced.
TEST(NameSummaryAmount, EveryStoredCodeHasARateOfItsOwn) {
    const RateTable t = table_of({rate_row("A0", "", "    1.000"), rate_row("A1", "", "    2.000"),
                                  rate_row("A8", "", "    3.000"), rate_row("V0", "", "    4.000"),
                                  rate_row("V1", "", "    6.000"), rate_row("V8", "", "    7.000"),
                                  rate_row("Y0", "", "    8.000"), rate_row("Z0", "", "    9.000"),
                                  rate_row("**", "", "    5.000")});
    const CodeNames n = priced_names(t);
    const struct {
        char main_code;
        int sub_code;
        Thousandths amount;  // of one hour
    } cases[] = {
        {'A', 0, 1000}, {'A', 1, 2000}, {'A', 8, 3000}, {'A', 7, 5000}, {'V', 0, 4000},
        {'V', 1, 6000}, {'V', 8, 7000}, {'V', 7, 5000}, {'Y', 0, 8000}, {'Z', 0, 9000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name_line_amount(n, c.main_code, c.sub_code, 1000), c.amount)
            << c.main_code << c.sub_code;
        EXPECT_EQ(code_rate(n, c.main_code, c.sub_code), c.amount == 5000 ? 0 : c.amount)
            << c.main_code << c.sub_code;
        // The identification summary takes the code as text: 'A' and 1 become "A1". A default
        // IdPricing stands for a run without a filter.
        const std::string code = {c.main_code, static_cast<char>('0' + c.sub_code)};
        EXPECT_EQ(id_summary_pricing(n, IdPricing{})(code, 1000), c.amount)
            << "an unfiltered identification summary line of " << code;
    }
}

TEST(NameSummaryAmount, AZeroRateFallsThroughToTheWildcard) {
    const RateTable t =
        table_of({rate_row("C1", "", "    0.000"), rate_row("**", "", "    5.000")});
    EXPECT_EQ(name_line_amount(priced_names(t), 'C', 1, 2500), 12500);
}

// The two kinds of row settle duplicates in opposite ways: C1 gets 10.000 from its first row, not
// 99.000, and B0 gets 6.000 from the last "**" row, not 5.000.
TEST(NameSummaryAmount, FirstCodeRowAndLastWildcardRowApply) {
    const RateTable t =
        table_of({rate_row("C1", "", "   10.000"), rate_row("**", "", "    5.000"),
                  rate_row("C1", "", "   99.000"), rate_row("**", "", "    6.000")});
    const CodeNames n = priced_names(t);
    EXPECT_EQ(name_line_amount(n, 'C', 1, 1000), 10000);
    EXPECT_EQ(name_line_amount(n, 'B', 0, 1000), 6000);
}

// With neither a rate of its own nor a wildcard row, a code costs 0 whatever the hours.
TEST(NameSummaryAmount, NoRowsAtAllPriceEverythingAtZero) {
    const CodeNames n = priced_names(table_of({}));
    EXPECT_EQ(name_line_amount(n, 'A', 0, 123456), 0);
    EXPECT_EQ(name_line_amount(n, 'Z', 0, 123456), 0);
}

TEST(NameSummaryAmount, FixedCodesAndRoundingAndNegativeHours) {
    const RateTable t =
        table_of({rate_row("Y0", "", "   12.345"), rate_row("Z0", "", "    2.000")});
    const CodeNames n = priced_names(t);
    EXPECT_EQ(name_line_amount(n, 'Y', 0, 17), 210) << "0.209865 rounded half up";
    EXPECT_EQ(name_line_amount(n, 'Y', 0, -17), -210) << "negative hours keep their sign";
    EXPECT_EQ(name_line_amount(n, 'Z', 0, 1500), 3000);
}

TEST(NameSummaryAmount, TheFilterNeverPricesTheNameSummary) {
    // Only the identification summary takes a filter's rate; a name line is always priced
    // by code, whatever the run's filter.
    const RateTable t =
        table_of({rate_row("", "ACME PROJECT", "   40.000"), rate_row("**", "", "    1.000")});
    EXPECT_EQ(name_line_amount(priced_names(t), 'A', 1, 1000), 1000);
}

// Word matching looks for the field among the words of a row's filter, so ACME finds ACME PROJECT
// before the later ACME row. Character matching goes position by position and lets a blank match
// anything: five blanks put PROJECT on column 6, where it stands in ACME PROJECT, while PROJECT
// from column 1 meets the A and fails.
TEST(FilterRate, FirstMatchingRowInEitherMatchMode) {
    const RateTable t =
        table_of({rate_row("C1", "", "    9.000"), rate_row("", "ACME PROJECT", "   40.000"),
                  rate_row("", "ACME", "   30.000"), rate_row("", kWildcardFilter, "   20.000")});
    struct Case {
        const char* field;
        MatchMode mode;
        std::int64_t rate;
    };
    const Case cases[] = {
        {"  ACME  ", MatchMode::kMatchingWord, 40000},
        {"PROJECT", MatchMode::kMatchingWord, 40000},
        {"NOBODY", MatchMode::kMatchingWord, 0},
        {"A", MatchMode::kMatchingCharacters, 40000},
        {"     PROJECT", MatchMode::kMatchingCharacters, 40000},
        {" CME", MatchMode::kMatchingCharacters, 40000},
        {"PROJECT", MatchMode::kMatchingCharacters, 0},
        {"**************", MatchMode::kMatchingWord, 20000},
    };
    // NOBODY gives 0 although the table has a wildcard filter row: filter_rate reports only a
    // match, and the fall-through comes later, in id_line_amount.
    for (const Case& c : cases) {
        EXPECT_EQ(filter_rate(t, filter_of(c.field, c.mode)), c.rate)
            << '"' << c.field << "\" " << (c.mode == MatchMode::kMatchingWord ? "MW" : "MCP");
    }
    EXPECT_EQ(filter_rate(table_of({}), filter_of("ACME", MatchMode::kMatchingWord)), 0);
}

TEST(IdSummaryAmount, FilteredByTheFilterRateElseTheWildcardFilterRate) {
    const RateTable t = table_of({rate_row("C1", "", "   10.000"), rate_row("**", "", "    5.000"),
                                  rate_row("", "ACME PROJECT", "   40.000"),
                                  rate_row("", kWildcardFilter, "   20.000")});
    const CodeNames n = priced_names(t);
    const IdPricing acme = id_pricing(t, filter_of("ACME", MatchMode::kMatchingWord));
    EXPECT_EQ(id_line_amount(n, acme, 'C', 1, 1000), 40000) << "not by the C1 row";
    EXPECT_EQ(id_line_amount(n, acme, 'B', 2, 1000), 40000);
    // Finding no row leaves filter_rate at 0, and that 0 sends the line on to the wildcard filter:
    // one hour at 20.000.
    const IdPricing other = id_pricing(t, filter_of("NOBODY", MatchMode::kMatchingWord));
    EXPECT_EQ(other.filter_rate, 0);
    EXPECT_EQ(id_line_amount(n, other, 'C', 1, 1000), 20000) << "the wildcard filter row";
}

TEST(IdSummaryAmount, UnfilteredByCodeElseWildcardCode) {
    const RateTable t = table_of({rate_row("C1", "", "   10.000"), rate_row("**", "", "    5.000"),
                                  rate_row("", kWildcardFilter, "   20.000")});
    const CodeNames n = priced_names(t);
    // A blank field means no filter even though the first argument is "1", so the wildcard
    // filter's 20.000 plays no part.
    const IdPricing none =
        id_pricing(t, make_id_filter("1", std::string(14, ' '), MatchMode::kMatchingWord));
    EXPECT_FALSE(none.filter_active);
    EXPECT_EQ(id_line_amount(n, none, 'C', 1, 2500), 25000);
    EXPECT_EQ(id_line_amount(n, none, 'C', 2, 2500), 12500);
}

TEST(IdSummaryAmount, AFilteredRunWithoutAnyFilterRatePricesAtZero) {
    const RateTable t =
        table_of({rate_row("C1", "", "   10.000"), rate_row("**", "", "    5.000")});
    const CodeNames n = priced_names(t);
    const IdPricing acme = id_pricing(t, filter_of("ACME", MatchMode::kMatchingWord));
    EXPECT_EQ(id_line_amount(n, acme, 'C', 1, 2500), 0)
        << "code rows never price a filtered identification summary";
}

// A matching row with a zero rate counts as no rate: 0.500 hours at the wildcard's 20.000 make
// 10.000.
TEST(IdSummaryAmount, AZeroFilterRateFallsThroughToTheWildcardFilter) {
    const RateTable t =
        table_of({rate_row("", "ACME", "    0.000"), rate_row("", kWildcardFilter, "   20.000")});
    const CodeNames n = priced_names(t);
    const IdPricing acme = id_pricing(t, filter_of("ACME", MatchMode::kMatchingWord));
    EXPECT_EQ(id_line_amount(n, acme, 'A', 0, 500), 10000);
}

// Name pricing takes the main code and sub code apart, identification pricing takes one code text.
// The same hour of C1 costs 10.000 without a filter and 40.000 with ACME.
TEST(SummaryPricing, TheSummariesGetTheRulesOfTheirKind) {
    const RateTable t = table_of({rate_row("C1", "", "   10.000"), rate_row("**", "", "    5.000"),
                                  rate_row("", "ACME", "   40.000")});
    const CodeNames n = priced_names(t);
    const CodePricing by_name = name_summary_pricing(n);
    EXPECT_EQ(by_name('C', 1, 2500), 25000);
    EXPECT_EQ(by_name('C', 2, 2500), 12500);

    const CodeLinePricing by_code = id_summary_pricing(
        n, id_pricing(t, make_id_filter("1", std::string(14, ' '), MatchMode::kMatchingWord)));
    EXPECT_EQ(by_code("C1", 1000), 10000);
    EXPECT_EQ(by_code("Q7", 1000), 5000);
    EXPECT_EQ(by_code("?", 1000), 5000) << "what is not a code has no rate of its own";

    const CodeLinePricing by_filter =
        id_summary_pricing(n, id_pricing(t, filter_of("ACME", MatchMode::kMatchingWord)));
    EXPECT_EQ(by_filter("C1", 1000), 40000);
}

}  // namespace
}  // namespace vk::test
