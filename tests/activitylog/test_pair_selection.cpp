/*
 * Feeds short logs line by line to a PairSelection and checks its answer to each line, such as a
 * pair opened or completed, or a line outside the range or filter. Every case builds its run
 * parameters from filter fields, a setup and a match mode. The selection remembers the open pair
 * and the filter's match between lines, so the order of the lines decides the answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activitylog/run/pair_selection.h"
#include "framework/setup_options.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::activitylog;
namespace {

// What the selection makes of each line of a short log, for a range and filter of the
// filter screen.
TEST(PairSelection, EachLineTakenAsARunTakesIt) {
    struct Case {
        const char* name;
        std::string from, thru, filter;
        bool detail;
        std::vector<std::string> lines;
        std::vector<LineTake> takes;
    };
    using enum LineTake;
    // In the first ACME case JONES fails the filter and ACME opens a pair. The B1 line at 09:10
    // has no identification, yet it reopens the pair because the match still holds. The end line
    // ends both, so the B1 line at 11:00 fails.
    const std::vector<Case> cases = {
        {"a pair",
         "",
         "",
         "",
         false,
         {"A103-14-199209:00:00", "**03-14-199210:30:00"},
         {kOpened, kCompleted}},
        {"an activity line without its end line",
         "",
         "",
         "",
         false,
         {"A103-14-199209:00:00", "B203-14-199210:00:00", "**03-14-199210:30:00"},
         {kOpened, kReopened, kCompleted}},
        {"a lone end line", "", "", "", false, {"**03-14-199210:30:00"}, {kLoneEnd}},
        {"outside the range",
         "03-14-92",
         "03-14-92",
         "",
         false,
         {"A103-13-199209:00:00", "A103-14-199209:00:00", "**03-15-199210:30:00"},
         {kBeforeRange, kOpened, kAfterRange}},
        {"codes that name no activity",
         "",
         "",
         "",
         false,
         {"Q903-14-199209:00:00", "a103-14-199209:00:00"},
         {kUncountable, kUncountable}},
        {"the filter's match holds to the pair's end",
         "",
         "",
         "ACME",
         false,
         {"A103-14-199209:00:00JONES", "A103-14-199209:00:00ACME", "B103-14-199209:10:00",
          "**03-14-199210:30:00", "B103-14-199211:00:00"},
         {kNotMatching, kOpened, kReopened, kCompleted, kNotMatching}},
        {"after a pair the match is over",
         "",
         "",
         "ACME",
         false,
         {"A103-14-199209:00:00ACME", "**03-14-199210:00:00", "B103-14-199211:00:00"},
         {kOpened, kCompleted, kNotMatching}},
        {"without the detail report a lone end line keeps its match",
         "",
         "",
         "ACME",
         false,
         {"**03-14-199208:00:00ACME", "B103-14-199211:00:00", "**03-14-199211:30:00"},
         {kLoneEnd, kOpened, kCompleted}},
        {"with the detail report a reported lone end line ends the match",
         "",
         "",
         "ACME",
         true,
         {"**03-14-199208:00:00ACME", "B103-14-199211:00:00", "**03-14-199211:30:00"},
         {kLoneEnd, kNotMatching, kNotMatching}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilterFields f = blank_filter_fields();
        f[kModeField] = "S";
        // An empty limit leaves the field as blank_filter_fields made it, and the 1992 lines then
        // pass the range.
        if (!c.from.empty()) f[kFromField] = c.from;
        if (!c.thru.empty()) f[kThruField] = c.thru;
        f[kDetailField] = c.detail ? "Y" : "N";
        f[kNameSummaryField] = "Y";
        f[kIdSummaryField] = "N";
        f[kIdFilterField] = fit(c.filter, 14);
        SetupRecord setup = colour_setup();
        setup.option(kIdentification) = "1";
        const RunParameters p = prepare_run(f, setup, MatchMode::kMatchingWord);
        // Each case needs a new selection, since a pair or match left open by the one before would
        // change its first answers.
        PairSelection s(p);
        std::vector<LineTake> takes;
        // The width of 34 is 20 for code, date and time and 14 for the identification, the same 14
        // the filter is fitted to.
        for (const std::string& line : c.lines) takes.push_back(s.take(fit(line, 34)));
        EXPECT_EQ(takes, c.takes);
    }
}

}  // namespace
}  // namespace vk::test
