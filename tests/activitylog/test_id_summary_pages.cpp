#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "activitylog/rates/decimal.h"
#include "activitylog/reports/code_line_rates.h"
#include "activitylog/reports/id_summary.h"
#include "activitylog/reports/summary_forms.h"
#include "activitylog/usage_records.h"
#include "framework/files/code_names.h"
#include "framework/report.h"
#include "support/printed_lines.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// A run of usage lines of one code and identification, each of the same hours.
struct Group {
    std::string identification;  // 14 characters
    char main_code, sub_code;
    std::int64_t lines;
    Thousandths hours_each;
};

// The price of a code line in these tests: its hours at a rate the code sets.
Thousandths test_price(const std::string& code, Thousandths hours) {
    return hours * ((code[0] - 'A') * 9 + (code[1] - '0') + 1);
}

// Groups of one to three lines under a few identifications, the codes going through
// every code from A0 to Z8 (named, unnamed, Y0 and Z0), far more lines than a page holds.
std::vector<Group> many_short_groups() {
    const char* ids[] = {"              ", "ADAMS         ", "BAKER  CO     ", "ZZ TOP        "};
    std::vector<Group> groups;
    int code = 0;
    for (const char* id : ids) {
        for (int i = 0; i < 90; ++i) {
            groups.push_back({id, static_cast<char>('A' + code / 9),
                              static_cast<char>('0' + code % 9), 1 + i % 3, 17 + 250 * (i % 7)});
            code = (code + 1) % (26 * 9);
        }
    }
    return groups;
}

// Figures too wide for their forms, and negative hours, among lines that fit.
std::vector<Group> wide_figures() {
    return {
        {"ADAMS         ", 'A', '1', 2, 1500},
        {"ADAMS         ", 'B', '0', 100000, 1},     // 100000 pairs: wider than "#####"
        {"ADAMS         ", 'A', '1', 1, 100000000},  // 100000 hours: wider than its form
        {"BAKER         ", 'C', '3', 3, -40000000},  // -120000 hours
        {"BAKER         ", 'Z', '0', 1, 250},
        {"CLARK         ", 'V', '8', 1, 999999999999},  // an amount past every form
    };
}

// The printed summary of the groups as the picture forms and the page model make it, line
// by line: each counted line broken at the printer's 80 characters, a continued page's
// heading after every 62 counted lines of a page.
std::vector<std::string> expected_summary(const std::vector<Group>& groups,
                                          const CodeLinePricing* price, const CodeNames& names) {
    const bool billing = price != nullptr;
    const std::string sep = " " + std::string(78, '=');
    const std::string title = blanks(5) + "IDENTIFICATION SUMMARY REPORT" + blanks(5);
    std::vector<std::string> out = {sep,
                                    " 03-14-92" + blanks(12) + title + "           PAGE   1",
                                    "",
                                    "   " + blanks(26) + "00-00-00 THRU 99-99-99",
                                    sep,
                                    "",
                                    billing ? blanks(26) + "BILL" + blanks(5) + "BILL" : "",
                                    std::string("   IDENTIFICATION  REC    HOURS  ") +
                                        (billing ? "  AMOUNT  " : "") +
                                        "========== ACTIVITY NAME ===========",
                                    "   +"};
    int page = 2;
    int count = 9;
    auto counted = [&](std::string line) {
        while (line.size() > 80) {
            out.push_back(line.substr(0, 80));
            line.erase(0, 80);
        }
        out.push_back(line);
        if (++count < 62) return;
        for (int i = 0; i < 4; ++i) out.emplace_back();
        std::string number = std::to_string(page);
        number.insert(0, 3 - std::min<std::size_t>(number.size(), 3), ' ');
        out.push_back(" 03-14-92" + blanks(11) + title + "            PAGE " + number);
        out.emplace_back();
        ++page;
        count = 2;
    };
    const std::string dash = std::string("   --------------  ---  -------  ") +
                             (billing ? "--------  " : "") + std::string(36, '-');
    auto figures = [billing](std::int64_t pairs, Thousandths hours, Thousandths amount) {
        return count_form(pairs) + hours_form(hours) + (billing ? amount_form(amount) : "");
    };
    std::int64_t block_pairs = 0, all_pairs = 0;
    Thousandths block_hours = 0, block_amount = 0, all_hours = 0, all_amount = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        const std::string code{g.main_code, g.sub_code};
        const Thousandths hours = g.lines * g.hours_each;
        const Thousandths amount = billing ? (*price)(code, hours) : 0;
        const std::string& name = names.names[static_cast<std::size_t>(g.main_code - 'A')]
                                             [static_cast<std::size_t>(g.sub_code - '0')];
        counted(blanks(17) + figures(g.lines, hours, amount) + "  " + fit(name, 36));
        block_pairs += g.lines;
        block_hours += hours;
        block_amount += amount;
        if (i + 1 < groups.size() && groups[i + 1].identification == g.identification) continue;
        counted(dash);
        const bool unidentified = g.identification == blanks(14);
        counted("   " + (unidentified ? std::string("Not Identified") : g.identification) +
                figures(block_pairs, block_hours, block_amount));
        counted("");
        all_pairs += block_pairs;
        all_hours += block_hours;
        all_amount += block_amount;
        block_pairs = block_hours = block_amount = 0;
    }
    counted(dash);
    counted(blanks(17) + figures(all_pairs, all_hours, all_amount) + "  Total");
    out.emplace_back("\f");
    return out;
}

CodeNames test_names() {
    SetupRecord s;
    for (int d = 0; d < 22; ++d) {
        s.activities[static_cast<std::size_t>(d)].name = "ACTIVITY " + std::to_string(d + 1);
        for (int sub = 0; sub < 8; ++sub) {
            if (sub % 3 == 2) continue;  // some sub activities have no name
            s.activities[static_cast<std::size_t>(d)].subs[static_cast<std::size_t>(sub)].name =
                "SUB " + std::to_string(sub + 1) + " OF ACTIVITY " + std::to_string(d + 1);
        }
    }
    return names_from_setup(s);
}

struct IdSummaryPages : RuntimeFixture {
    PrintState ps;
    HeadingFilter heading{"", "00-00-00", "99-99-99", false};
    CodeNames names = test_names();

    IdSummaryRequest request(SummaryKind kind = SummaryKind::kUsage) {
        IdSummaryRequest q;
        q.kind = kind;
        q.sort_name = "IDENTIFICATION";
        q.total_label = "Total";
        q.names = &names;
        return q;
    }
};

// Every code line, block and page break of a summary as the picture forms and the page
// model make them, over many pages, both kinds, figures that fit their forms and figures
// too wide for them, for a report sent a block at a time as the runs send it.
TEST_F(IdSummaryPages, CodeLinesBlocksAndPagesAreThoseOfThePictureForms) {
    enum class Priced { kNot, kByFunction, kByRates };
    struct Case {
        const char* name;
        std::vector<Group> groups;
        Priced priced;
    };
    const std::vector<Case> cases = {
        {"many short groups, usage", many_short_groups(), Priced::kNot},
        {"many short groups, priced by a function", many_short_groups(), Priced::kByFunction},
        {"many short groups, priced by the rates", many_short_groups(), Priced::kByRates},
        {"wide figures, usage", wide_figures(), Priced::kNot},
        {"wide figures, priced by a function", wide_figures(), Priced::kByFunction},
        {"wide figures, priced by the rates", wide_figures(), Priced::kByRates},
        {"one line without identification", {{blanks(14), 'A', '0', 1, 17}}, Priced::kByRates},
    };
    const CodeLinePricing price = test_price;
    // A rate of its own for every code; the amounts as the rates' pricing works them out.
    CodeLineRates rates;
    for (std::size_t i = 0; i < rates.by_code.size(); ++i) {
        rates.by_code[i] = static_cast<Thousandths>(i + 1) * 1250;
    }
    const CodeLinePricing by_rates = [&rates](const std::string& code, Thousandths hours) {
        return amount_of(hours, rates.of(code[0], code[1]));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc.printer.output.clear();
        UsageRecords usage(pc.disk, 1);
        for (const Group& g : c.groups) {
            for (std::int64_t i = 0; i < g.lines; ++i) {
                usage.add(g.main_code, g.sub_code, g.identification, g.hours_each);
            }
        }
        ASSERT_TRUE(usage.finish());
        const bool billing = c.priced != Priced::kNot;
        IdSummaryRequest q = request(billing ? SummaryKind::kBilling : SummaryKind::kUsage);
        if (c.priced == Priced::kByFunction) q.pricing = &price;
        if (c.priced == Priced::kByRates) q.rates = &rates;
        ps = PrintState{};
        ps.line_width = 80;
        Report r(rt, ps);
        r.buffered = true;
        ASSERT_EQ(print_id_summary(usage, r, heading, q), IdSummaryEnd::kPrinted);
        report_flush(r);
        const CodeLinePricing* expected_price = c.priced == Priced::kByFunction ? &price
                                                : c.priced == Priced::kByRates  ? &by_rates
                                                                                : nullptr;
        const std::vector<std::string> want = expected_summary(c.groups, expected_price, names);
        const std::vector<std::string> got = printed_lines(pc.printer.output);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
    }
}

// The interrupt request is asked before the second line and then every
// lines_between_polls-th line; a request granted stops the summary there, with the code
// lines before it printed.
TEST_F(IdSummaryPages, TheInterruptIsAskedByTheLinesBetweenPolls) {
    struct Case {
        const char* name;
        int lines_between_polls;
        int stop_at_poll;  // 0: never
        int polls;
        IdSummaryEnd end;
        int code_lines;
    };
    const std::vector<Case> cases = {
        {"every line", 1, 0, 10, IdSummaryEnd::kPrinted, 10},
        {"every line, stopped at the third", 1, 3, 3, IdSummaryEnd::kInterrupted, 2},
        {"every fourth line", 4, 0, 3, IdSummaryEnd::kPrinted, 10},
        {"every fourth line, stopped at the second", 4, 2, 2, IdSummaryEnd::kInterrupted, 4},
        {"stopped at once", 4, 1, 1, IdSummaryEnd::kInterrupted, 0},
        {"a setting below one is one", 0, 0, 10, IdSummaryEnd::kPrinted, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc.printer.output.clear();
        UsageRecords usage(pc.disk, 1);
        // Ten lines of one identification, each of a code of its own.
        for (int i = 0; i < 10; ++i) {
            usage.add(static_cast<char>('A' + i / 9), static_cast<char>('0' + i % 9),
                      "ADAMS         ", 1000);
        }
        ASSERT_TRUE(usage.finish());
        int polls = 0;
        IdSummaryRequest q = request();
        q.lines_between_polls = c.lines_between_polls;
        q.interrupt_requested = [&] { return ++polls == c.stop_at_poll; };
        ps = PrintState{};
        Report r(rt, ps);
        EXPECT_EQ(print_id_summary(usage, r, heading, q), c.end);
        EXPECT_EQ(polls, c.polls);
        int code_lines = 0;
        for (const std::string& line : printed_lines(pc.printer.output)) {
            if (line.compare(0, 22, blanks(17) + "    1") == 0) ++code_lines;
        }
        EXPECT_EQ(code_lines, c.code_lines);
    }
}

}  // namespace
}  // namespace vk::test
