// The export's totals against the printed reports' on random logs with damaged lines: the
// same log, setup and rate table run through a usage/billing report run of the activity
// log program on the headless PC and through the export, every total compared.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "activitylog/reports/id_summary.h"
#include "activitylog/reports/name_summary.h"
#include "activitylog/run/filter_fields.h"
#include "activitylog/run/run_steps.h"
#include "activitylog/start.h"
#include "activitylog/state.h"
#include "export/export_fixture.h"
#include "framework/files/exact_numbers.h"
#include "framework/text.h"
#include "platform/cp437.h"
#include "support/printed_lines.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// All figures are integers, hours and amounts in thousandths, so sums and comparisons are exact.
// The defaulted comparison takes in all four members: a figure that one side does not have must be
// set to 0 on both sides before they are compared.
struct Figures {
    std::int64_t pairs = 0;
    Thousandths hours = 0;
    Thousandths amount = 0;
    std::int64_t share = 0;  // tenths
    friend bool operator==(const Figures&, const Figures&) = default;
};
std::ostream& operator<<(std::ostream& o, const Figures& f) {
    return o << f.pairs << " pairs, " << f.hours << " h/1000, amount " << f.amount << ", share "
             << f.share;
}

// The scale is the number of decimals the integer holds: 3 for hours and amounts, 1 for a share in
// tenths, 0 for a count. substr throws when the column lies beyond the end of the line, so callers
// test the length first.
Thousandths value(const std::string& line, std::size_t at, std::size_t width, int scale = 3) {
    return decimal_text_value(line.substr(at, width), scale);
}

// What the two printed summaries total.
struct Printed {
    // Keyed by letter and digit without the blank printed between them, such as "A0", to match the
    // first column of the export's code rows.
    std::map<std::string, Figures> codes;  // name summary code lines
    Figures name_total;
    std::map<std::string, Figures> blocks;  // identification blocks, by 14 characters
    Figures id_total;
};

// Returns nothing and fills its argument because ASSERT_LT below can stand only in a function that
// returns void.
void parse_reports(const std::string& printer, Printed& p) {
    // The first form feed parts the name summary from the identification summary; later ones stay
    // in the second text. With none, the check fails and both halves are the whole text, since
    // npos + 1 is 0.
    const std::size_t ff = printer.find('\f');
    EXPECT_NE(ff, std::string::npos);
    const std::vector<std::string> name = printed_lines(printer.substr(0, ff));
    const std::vector<std::string> ids = printed_lines(printer.substr(ff + 1));
    for (const std::string& l : name) {
        // A code line is known by its columns: three blanks, a letter, a blank and a digit from 0
        // to 8. The length comes first so that the indexing and the column reads stay inside the
        // line.
        if (l.size() >= 39 && l.compare(0, 3, "   ") == 0 && l[3] >= 'A' && l[3] <= 'Z' &&
            l[4] == ' ' && l[5] >= '0' && l[5] <= '8') {
            p.codes[l.substr(3, 1) + l.substr(5, 1)] = {value(l, 6, 5, 0), value(l, 11, 9),
                                                        value(l, 27, 10), value(l, 22, 5, 1)};
        }
    }
    // The total is the last line longer than 30 characters, so the search runs backwards. The test
    // i-- > 0 compares before it decrements, which lets the unsigned index reach 0 without
    // wrapping inside the loop.
    for (std::size_t i = name.size(); i-- > 0;) {
        if (name[i].size() > 30) {
            p.name_total = {value(name[i], 6, 5, 0), value(name[i], 11, 9), value(name[i], 27, 10),
                            value(name[i], 22, 5, 1)};
            break;
        }
    }
    const std::string dash = id_dash_line(SummaryKind::kBilling);
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        if (ids[i] != dash) continue;
        // A page break may stand between the dash line and its line: empty lines and the
        // continued page's heading.
        std::size_t next = i + 1;
        while (next < ids.size() &&
               (ids[next].empty() || ids[next].find("PAGE") != std::string::npos))
            ++next;
        ASSERT_LT(next, ids.size());
        const std::string& l = ids[next];
        EXPECT_GE(l.size(), 41u) << "a block or total line after the dash line: " << l;
        if (l.size() < 41) continue;
        // This summary gives no share, so it stays 0 here, as it does in the sums of the bill
        // rows.
        const Figures f{value(l, 17, 5, 0), value(l, 22, 9), value(l, 31, 10), 0};
        // Seventeen blanks in front mark the grand total. Any other line has its identification in
        // 14 characters from column 3, and "Not Identified", itself 14 characters long, becomes 14
        // blanks, the key that an empty identification gets from fit in compare.
        if (l.compare(0, 17, std::string(17, ' ')) == 0) {
            p.id_total = f;
        } else {
            std::string id = l.substr(3, 14);
            if (id == "Not Identified") id = std::string(14, ' ');
            // A second block of the same identification would overwrite the first and lose its
            // figures, so it is reported.
            EXPECT_EQ(p.blocks.count(id), 0u) << "one block per identification: " << id;
            p.blocks[id] = f;
        }
    }
}

// A random log: pairs of random codes and identifications in date order across a new
// year, with activity lines that lost their end line, lone end lines, an end line before
// its activity line, and damaged items: lines too short or too long, codes that name no
// activity, a comma in an identification that cuts an item off.
struct RandomLog {
    std::vector<std::string> lines;
    // The number of items the export must report as damaged when it reads the whole log.
    int damaged = 0;
};

// Chosen to be easily confused: no identification, a leading blank, one that is a word of another,
// two that differ only in case, and a byte above 127 that has to survive the way from CP437 to
// UTF-8 and back.
const std::vector<std::string> kIds = {"",
                                       "SMITH",
                                       "JONES",
                                       "ACME PROJ",
                                       "M\x9A"
                                       "LLER",
                                       " LEAD",
                                       "ACME",
                                       "XY",
                                       "ROOM 205 B",
                                       "acme proj"};

std::string two(int n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}
// Both the day of the year and the minute of the day count from 0, and the seconds are made from
// the minute. stamp(1992, 340, 61) takes off the 334 days up to November, leaving 6, and gives
// 12-07-199201:01:07. February has 28 days here, so 02-29 is never made; a day of 365 or more
// would run past the table.
std::string stamp(int year, int day_of_year, int minute) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0, day = day_of_year;
    while (day >= kDays[month]) day -= kDays[month++];
    return two(month + 1) + "-" + two(day + 1) + "-" + std::to_string(year) + two(minute / 60) +
           ":" + two(minute % 60) + ":" + two((minute * 7) % 60);
}

// The generator is seeded by the caller, so a failure can be repeated from the seed shown in its
// trace.
RandomLog random_log(unsigned seed, int pairs, bool grouped) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    struct P {
        std::string code, id;
    };
    std::vector<P> ps;
    for (int i = 0; i < pairs; ++i) {
        std::string code{static_cast<char>('A' + pick(26)), static_cast<char>('0' + pick(9))};
        // About a third of the pairs are moved to A0, B0, C0 or D0, so some codes come up often,
        // two of them with a rate of their own.
        if (pick(3) == 0) code = std::string{static_cast<char>('A' + pick(4)), '0'};
        ps.push_back({code, kIds[static_cast<std::size_t>(pick(static_cast<int>(kIds.size())))]});
    }
    // Sorting brings pairs of one identification and code together, which compare needs for
    // amounts. The dates are given out after it, so the 300 pairs of the grouped test still stand
    // in date order.
    if (grouped) {
        std::stable_sort(ps.begin(), ps.end(), [](const P& a, const P& b) {
            return std::tie(a.id, a.code) < std::tie(b.id, b.code);
        });
    }
    RandomLog log;
    int year = 1992, day = 340;
    for (const P& p : ps) {
        // The first pair falls on day 341, which is 12-08-1992, and the 25th on 01-01-1993.
        if (++day >= 365) {
            day = 0;
            year = 1993;
        }
        const int start = 60 * pick(20) + pick(60);
        const int length = pick(300) + 1;
        const std::string activity = p.code + stamp(year, day, start) + p.id;
        // A start of 19:59 and a length of 300 minutes would end at minute 1499, so the end is
        // held at 1439, 23:59 of the same day.
        std::string end = "**" + stamp(year, day, std::min(start + length, 24 * 60 - 1));
        if (pick(40) == 0) end = "**" + stamp(year, day, start > 0 ? start - 1 : 0);
        log.lines.push_back(activity);
        // This also passes over the damage below. A grouped log never loses an end line, and it
        // takes no further lines either, since one between two pairs could split a group.
        if (!grouped && pick(12) == 0) continue;  // no end line
        log.lines.push_back(end);
        if (grouped) continue;
        switch (pick(30)) {
            case 0:
                log.lines.push_back(end);  // a lone end line
                break;
            case 1:
                // Ten characters of the stamp are the date alone, so the line stops before its
                // time.
                log.lines.push_back("A1" + stamp(year, day, 1).substr(0, 10));
                ++log.damaged;
                break;
            case 2:
                // An activity line has 20 characters before its identification, which may take 14.
                // The 15 added here bring even a line without identification to 35, one more than
                // the 34 that fit.
                log.lines.push_back(activity + "TOO LONG BY FAR");
                ++log.damaged;
                break;
            case 3:
                log.lines.push_back("Q9" + stamp(year, day, start));
                ++log.damaged;
                break;
            case 4:
                // Two lines are added but one item is damaged: the comma ends the first item after
                // "AB", which forms a good pair with the end line that follows.
                log.lines.push_back("C3" + stamp(year, day, start) + "AB,CD");
                log.lines.push_back("**" + stamp(year, day, start + 5));
                ++log.damaged;  // "CD"
                break;
            default:
                break;
        }
    }
    return log;
}

// One selection in two forms, the fields of the filter screen for the report and the arguments for
// the export. Both must say the same, or compare fails for no fault of the program.
struct Selection {
    const char* name;
    std::string from, thru;  // as the filter screen holds them
    std::string id;
    MatchMode mode = MatchMode::kMatchingWord;
    std::vector<std::string> args;
};

struct AgainstReports : ExportFixture {
    void SetUp() override {
        write_files();
        rates({rate_row("A0", "", "   10.000"), rate_row("B0", "", "    0.000"),
               rate_row("C3", "", "    7.125"), rate_row("Z0", "", "    1.500"),
               rate_row("**", "", "    5.000"), rate_row("", "ACME PROJECT", "   40.000"),
               rate_row("", "**************", "   20.000")});
    }

    Printed report(const Selection& s) {
        ActivityLogState st(pc.machine());
        start_activity_log(st);
        st.match_mode = s.mode;
        FilterFields f = blank_filter_fields();
        f[kModeField] = "S";
        if (!s.from.empty()) f[kFromField] = s.from;
        if (!s.thru.empty()) f[kThruField] = s.thru;
        f[kDetailField] = "N";
        f[kNameSummaryField] = "Y";
        f[kIdSummaryField] = "Y";
        f[kIdFilterField] = fit(s.id, 14);
        // parse_reports splits at the first form feed, so output left from an earlier selection
        // would be read in place of this one's.
        pc.printer.output.clear();
        EXPECT_TRUE(printer_check(st));
        EXPECT_EQ(run_reports(st, f, true), RunStatus::kDone);
        Printed p;
        parse_reports(pc.printer.output, p);
        return p;
    }

    std::vector<std::vector<std::string>> exported(const Selection& s, const char* what,
                                                   int damaged) {
        std::vector<std::string> args = s.args;
        args.insert(args.end(), {"--what", what});
        const ExportRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // A count of 0 means that the message is not checked, not that there must be none. The
        // text sought stops at "line", so it fits singular and plural.
        if (damaged > 0) {
            EXPECT_NE(r.err.find(": " + std::to_string(damaged) + " damaged line"),
                      std::string::npos)
                << r.err;
        }
        std::vector<std::vector<std::string>> rows = read_csv(r.out);
        EXPECT_FALSE(rows.empty());
        if (!rows.empty()) rows.erase(rows.begin());
        return rows;
    }

    // Compares every total; amounts only where the identification summary prints one code
    // line for each identification and code, as it does for a grouped log.
    void compare(const Selection& s, int damaged, bool amounts) {
        SCOPED_TRACE(s.name);
        const Printed printed = report(s);
        // Without pairs, sums of zero would agree on both sides and the selection would test
        // nothing.
        EXPECT_GT(printed.name_total.pairs, 0);

        std::map<std::string, Figures> codes;
        Figures code_sum;
        for (const auto& row : exported(s, "codes", damaged)) {
            const Figures f{std::stoll(row[2]), decimal_text_value(row[3], 3), 0,
                            decimal_text_value(row[4], 1)};
            codes[row[0]] = f;
            code_sum.pairs += f.pairs;
            code_sum.hours += f.hours;
            code_sum.share += f.share;
        }
        std::map<std::string, Figures> printed_codes = printed.codes;
        // The code rows carry no amount, so the printed one is cleared in a copy before the maps
        // are compared whole.
        for (auto& [code, f] : printed_codes) f.amount = 0;
        EXPECT_EQ(codes, printed_codes);
        EXPECT_EQ(code_sum.pairs, printed.name_total.pairs);
        EXPECT_EQ(code_sum.hours, printed.name_total.hours);
        EXPECT_EQ(code_sum.share, printed.name_total.share);

        Figures pair_sum;
        for (const auto& row : exported(s, "pairs", damaged)) {
            ++pair_sum.pairs;
            pair_sum.hours += decimal_text_value(row[5], 3);
        }
        EXPECT_EQ(pair_sum.pairs, printed.name_total.pairs);
        EXPECT_EQ(pair_sum.hours, printed.name_total.hours);

        std::map<std::string, Figures> blocks;
        Figures bill_sum;
        for (const auto& row : exported(s, "bill", damaged)) {
            // The identification as the log holds it: CP437, 14 characters.
            Figures& b = blocks[fit(utf8_to_cp437(row[0]), 14)];
            // The bill may have several rows for an identification, one for each of its codes, so
            // they are added up. The first row of a block finds a new entry with all figures at 0.
            b.pairs += std::stoll(row[3]);
            b.hours += decimal_text_value(row[4], 3);
            b.amount += decimal_text_value(row[6], 3);
            bill_sum.pairs += std::stoll(row[3]);
            bill_sum.hours += decimal_text_value(row[4], 3);
            bill_sum.amount += decimal_text_value(row[6], 3);
        }
        std::map<std::string, Figures> printed_blocks = printed.blocks;
        Figures printed_total = printed.id_total;
        if (!amounts) {
            for (auto& [id, f] : blocks) f.amount = 0;
            for (auto& [id, f] : printed_blocks) f.amount = 0;
            bill_sum.amount = printed_total.amount = 0;
        }
        EXPECT_EQ(blocks, printed_blocks);
        EXPECT_EQ(bill_sum, printed_total);
        // Ties the bill to the name summary too, so a pair dropped by both identification totals
        // would still show.
        EXPECT_EQ(bill_sum.pairs, printed.name_total.pairs);
    }
};

// The range takes in 12 days of December and 10 of January, hence at most 22 of the random pairs.
// Of kIds, only "ROOM 205 B" has an O as its third character.
const std::vector<Selection> kSelections = {
    {"everything", "", "", "", MatchMode::kMatchingWord, {}},
    {"a range across the new year",
     "12-20-92",
     "01-10-93",
     "",
     MatchMode::kMatchingWord,
     {"--from", "1992-12-20", "--thru", "01-10-93"}},
    {"a matching word", "", "", "ACME", MatchMode::kMatchingWord, {"--id", "ACME"}},
    {"characters at their positions",
     "",
     "",
     "  O",
     MatchMode::kMatchingCharacters,
     {"--id", "  O", "--match", "MCP"}},
    {"every identified pair",
     "",
     "",
     "**************",
     MatchMode::kMatchingWord,
     {"--id", "**************"}},
};

TEST_F(AgainstReports, RandomLogsWithDamagedLines) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const RandomLog l = random_log(seed, 400, false);
        // With no damage the count passed on would be 0, and the check of the message would be
        // skipped without notice.
        ASSERT_GT(l.damaged, 0);
        log(l.lines);
        for (const Selection& s : kSelections) {
            // The damaged items of the whole log are counted when all of it is read.
            compare(s, s.from.empty() && s.thru.empty() ? l.damaged : 0, false);
        }
    }
}

TEST_F(AgainstReports, AmountsOfAGroupedLog) {
    for (unsigned seed = 4; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        log(random_log(seed, 300, true).lines);
        for (const Selection& s : kSelections) compare(s, 0, true);
    }
}

}  // namespace
}  // namespace vk::test
