/*
 * Drives the rate table editor with scripted keys on a headless machine, then checks the screen,
 * cursor, tones, table in memory and file on disk. A test writes the table file, calls start() to
 * build a fresh state from setup and file, queues keys and calls edit(). That call runs until ESC
 * ends the editor or the keys run out. Typed text stays in the state, so a second edit() goes on
 * with the same table. Screen rows and columns count from 1, and table row n stands on screen row
 * 5 + (n - 1) % 20 of its page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "activitylog/program.h"
#include "activitylog/rates/decimal.h"
#include "activitylog/rates/rate_editor.h"
#include "activitylog/start.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "support/screen_picture.h"

namespace vk::test {
namespace {

using namespace vk::activitylog;

// The machine lasts for the whole test and keeps its disk, its recorded tones and its key queue,
// while start() replaces the state, so one test can run many cases. Changes to setup or to the
// table file take effect at the next start(). The state is declared after the machine and is
// therefore destroyed before it.
struct RateEditor : ::testing::Test {
    HeadlessMachine pc;
    SetupRecord setup = colour_setup();
    std::unique_ptr<ActivityLogState> st;

    std::filesystem::path file() const { return pc.vant_dir() / "VK5-S005"; }
    // Binary mode keeps the CR LF pairs as they are on disk, so a comparison also checks the line
    // ends. A file that can't be opened gives an empty string.
    std::string file_text() const {
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the file with one quoted row to a line, each ended by CR LF; binary mode stops the
    // library from changing the line ends. An empty list gives an empty file, which is how tests
    // get an unused table. The stream closes on return, so the file is complete before start()
    // reads it.
    void write_table(const std::vector<std::string>& rows) {
        std::ofstream out(file(), std::ios::binary);
        for (const std::string& r : rows) out << '"' << r << "\"\r\n";
    }
    // The setup goes to disk first because start-up reads it from there. A new state drops all
    // that an earlier case typed or loaded.
    void start() {
        write_setup(pc, setup);
        st = std::make_unique<ActivityLogState>(pc.machine());
        start_activity_log(*st);
    }
    // Runs the editor over the key script: true when ESC ended it, false when it was
    // still waiting for a key.
    bool edit() {
        // A script that runs out is no failure here. The exception leaves the editor at its key
        // wait, with screen and table as the last key left them, so a test can look at the middle
        // of a session.
        try {
            edit_rate_table(*st);
            return true;
        } catch (const ScriptExhausted&) {
            return false;
        }
    }
    std::string row(int r) const { return pc.screen.row_text(r); }
    // Takes the row number as the screen shows it, from 1; 0 would wrap to a huge index.
    std::string table_row(int n) const { return st->rates.rows[static_cast<std::size_t>(n - 1)]; }
};

// Rows 1 to n, each with its own code ("A0", "B0", ...) and the rate n.
std::vector<std::string> numbered_rows(int n) {
    // The letter changes with each row and the digit after every 26, so codes stay distinct up to
    // row 100: row 20 is T0, row 21 is U0, row 25 is Y0, row 27 is A1 and row 100 is V3. Tests
    // rely on these codes to tell which row has moved where.
    std::vector<std::string> rows;
    for (int i = 1; i <= n; ++i) {
        const std::string code{static_cast<char>('A' + (i - 1) % 26),
                               static_cast<char>('0' + (i - 1) / 26)};
        // The rate text comes back in an optional; small whole numbers fit the field, so it is
        // dereferenced without a check.
        rows.push_back(rate_row(code, "", *rate_field_text(std::to_string(i))));
    }
    return rows;
}

// Counts the long 523 Hz tones and passes over those of 3 ticks or fewer. The editor sounds one on
// entry and one for each refused key, so tests either subtract 1 or expect one more than the
// refusals.
int prompt_tones(const HeadlessMachine& pc) {
    int n = 0;
    for (const Tone& t : pc.speaker.tones) n += t.frequency_hz == 523 && t.duration_ticks > 3;
    return n;
}

// The editor on entry over a table of two rows, in the colour setup's colours.
const char* const kEditorScreen =
    " ^CTRL                         BILLING RATE TABLE                       PAGE 01 \n"
    "                                                                                \n"
    "      MS    Rate  Filter                             Message Line               \n"
    "      MM   12345678901234   Rate/Hour                                           \n"
    " 001  C1 │                │    10.000  ALT I Rate Insert   ←TAB  Field Prior    \n"
    " 002  ** │ ACME           │     5.000                                           \n"
    " 003     │                │            ALT D Rate Delete    TAB  Field Next     \n"
    " 004     │                │                                                     \n"
    " 005     │                │            ENTER Rate Next     ALT P Print Table    \n"
    " 006     │                │                                                     \n"
    " 007     │                │            ^PG↑↓ Rate Move ↑↓  ALT F Form Feed      \n"
    " 008     │                │                                                     \n"
    " 009     │                │             PG↑↓ Page ↑↓        ESC  Exit           \n"
    " 010     │                │                                                     \n"
    " 011     │                │             ISF = Y (ID RPT)                        \n"
    " 012     │                │             Billing rate equals matching Filter     \n"
    " 013     │                │             else Wildcard Filter.                   \n"
    " 014     │                │             ************** = Wildcard Filter        \n"
    " 015     │                │             ISF = N (ID RPT)  ISF = Y/N (NAME RPT)  \n"
    " 016     │                │             Billing rate equals matching MM/SM      \n"
    " 017     │                │             Rate else Wildcard Rate.                \n"
    " 018     │                │             Y0 = Other Activity - Non Menu          \n"
    " 019     │                │             Z0 = ** VANTORIK **                     \n"
    " 020     │                │             ** = Wildcard Rate                      \n"
    "                                                                                \n";

// No keys are queued, so the editor stops at its first key wait and the screen is exactly what
// entry draws.
TEST_F(RateEditor, ScreenOnEntry) {
    write_table({rate_row("C1", "", "   10.000"), rate_row("**", "ACME", "    5.000")});
    start();
    EXPECT_FALSE(edit());
    expect_screen(pc.screen, kEditorScreen);
    // The cursor starts on the code of row 1. In each row the code takes columns 7 and 8, the
    // filter 12 to 25 and the rate 29 to 37; the cursor tests below use these numbers.
    EXPECT_EQ(pc.screen.cursor_row(), 5);
    EXPECT_EQ(pc.screen.cursor_col(), 7);
    // Colour setup: C1 7 on C2 1, C3 1, C4 0 on C5 3; fields and messages 7 on 0.
    struct Spot {
        int row, col;
        int fg, bg;
        const char* what;
    };
    // One cell stands for each painted area, and its name is printed if the colours differ. The
    // areas lie close together: on screen row 5 the row number at column 2 is 0 on 3, while the
    // row text at column 6 is 7 on 0.
    const Spot spots[] = {
        {1, 2, 7, 1, "title"},         {1, 73, 7, 1, "page number"},
        {3, 7, 0, 3, "code head"},     {3, 12, 7, 1, "Rate Filter head"},
        {4, 12, 7, 1, "ruler"},        {5, 2, 0, 3, "row number"},
        {5, 6, 7, 0, "row text"},      {5, 40, 7, 1, "key name"},
        {5, 45, 0, 3, "key text"},     {11, 40, 7, 1, "move key name"},
        {15, 40, 7, 1, "rules head"},  {16, 40, 7, 0, "rules text"},
        {19, 60, 7, 1, "second head"}, {24, 40, 7, 0, "last rule"},
        {3, 40, 7, 0, "message area"},
    };
    for (const Spot& p : spots) {
        EXPECT_EQ(pc.screen.cell(p.row, p.col).attr, make_attr(p.fg, p.bg)) << p.what;
    }
}

// Either flag alone must switch the ruler from 7 on 1, and the rules text from 7 on 0, to the text
// colours 0 on 3.
TEST_F(RateEditor, APlainMonitorShowsRulerAndRulesInTheTextColours) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "CGA" : "monochrome");
        // Starting again from the plain colour setup tries the flags one at a time; without it the
        // second pass would run with both set.
        setup = colour_setup();
        (which == 0 ? setup.cga_flag : setup.mono_flag) = 1;
        start();
        edit();
        EXPECT_EQ(pc.screen.cell(4, 12).attr, make_attr(0, 3));
        EXPECT_EQ(pc.screen.cell(16, 40).attr, make_attr(0, 3));
        EXPECT_EQ(pc.screen.cell(15, 40).attr, make_attr(7, 1)) << "headings keep C1 on C2";
    }
}

// Where the cursor ends up after a key script over a table of 25 rows, on which page,
// and what the message area says.
TEST_F(RateEditor, CursorKeysPagingAndTheEndOfTable) {
    using K = std::function<void(ScriptedKeyboard&)>;
    // The helpers build key scripts as functions, so a case can be listed before any machine state
    // exists. They capture by value because the returned function outlives the call that made it.
    auto times = [](int n, std::uint8_t code) {
        return [=](ScriptedKeyboard& k) {
            for (int i = 0; i < n; ++i) k.extended(code);
        };
    };
    auto chars = [](const char* text) { return [=](ScriptedKeyboard& k) { k.type(text); }; };
    // Joins two scripts in order, and nests for three: page down 4 times, down 19 times, then
    // Enter.
    auto then = [](K a, K b) {
        return [=](ScriptedKeyboard& k) {
            a(k);
            b(k);
        };
    };
    // This message belongs to moves past the first or last row. A refusal inside a row, such as
    // Tab on the rate, sounds the tone but leaves the message area alone.
    const std::string end = "*** End of Table ***";
    // Holds the expected end state: screen position, page number as two digits, trimmed message
    // and the number of refused keys.
    struct Case {
        const char* name;
        K keys;
        int row, col;
        const char* page;
        std::string message;
        int refusals;
    };
    // The limits follow from 20 rows to a page and 5 pages. Four page downs reach row 81 and 19
    // downs reach row 100, so a 20th down is refused. In the rate, 8 rights go from column 29 to
    // 37 and the ninth is refused. Crossing a field border skips the ruler: right goes from column
    // 8 to 12, left from 29 to 25. Paging up lands on the last row of the page before, not on its
    // first.
    const Case cases[] = {
        {"down", times(1, scan::kDown), 6, 7, "01", "Message Line", 0},
        {"down three, up one", then(times(3, scan::kDown), times(1, scan::kUp)), 7, 7, "01",
         "Message Line", 0},
        {"tab to the filter", chars("\t"), 5, 12, "01", "Message Line", 0},
        {"tab to the rate", chars("\t\t"), 5, 29, "01", "Message Line", 0},
        {"tab stays on the rate", chars("\t\t\t"), 5, 29, "01", "Message Line", 1},
        {"shift tab stays on the code", times(1, scan::kShiftTab), 5, 7, "01", "Message Line", 1},
        {"shift tab from the rate", then(chars("\t\t"), times(1, scan::kShiftTab)), 5, 12, "01",
         "Message Line", 0},
        {"right crosses into the filter", times(2, scan::kRight), 5, 12, "01", "Message Line", 0},
        {"and left back to the code's end", then(times(2, scan::kRight), times(1, scan::kLeft)), 5,
         8, "01", "Message Line", 0},
        {"left from the rate into the filter's end", then(chars("\t\t"), times(1, scan::kLeft)), 5,
         25, "01", "Message Line", 0},
        {"right at the rate's end", then(chars("\t\t"), times(9, scan::kRight)), 5, 37, "01",
         "Message Line", 1},
        {"left at the code's start", times(1, scan::kLeft), 5, 7, "01", "Message Line", 1},
        {"down keeps the field", then(chars("\t"), times(1, scan::kDown)), 6, 12, "01",
         "Message Line", 0},
        {"enter goes to the next row's code", then(chars("\t"), chars("\r")), 6, 7, "01",
         "Message Line", 0},
        {"enter on row 20 turns the page", then(times(19, scan::kDown), chars("\r")), 5, 7, "02",
         "Message Line", 0},
        {"down on row 20 turns the page", times(20, scan::kDown), 5, 7, "02", "Message Line", 0},
        {"up on row 21 goes back to row 20", then(times(20, scan::kDown), times(1, scan::kUp)), 24,
         7, "01", "Message Line", 0},
        {"page down", times(1, scan::kPgDn), 5, 7, "02", "Message Line", 0},
        {"page down, page up: last row", then(times(1, scan::kPgDn), times(1, scan::kPgUp)), 24, 7,
         "01", "Message Line", 0},
        {"page up on page 1", times(1, scan::kPgUp), 5, 7, "01", end, 1},
        {"up on row 1", times(1, scan::kUp), 5, 7, "01", end, 1},
        {"page down to page 5", times(4, scan::kPgDn), 5, 7, "05", "Message Line", 0},
        {"page down past page 5", times(5, scan::kPgDn), 5, 7, "05", end, 1},
        {"enter on row 100", then(times(4, scan::kPgDn), then(times(19, scan::kDown), chars("\r"))),
         24, 7, "05", end, 1},
        {"down on row 100", then(times(4, scan::kPgDn), times(20, scan::kDown)), 24, 7, "05", end,
         1},
        {"a page change clears the message", then(times(1, scan::kPgUp), times(1, scan::kPgDn)), 5,
         7, "02", "Message Line", 1},
        {"move up on row 1", times(1, scan::kCtrlPgUp), 5, 7, "01", end, 1},
        {"move up on row 2", then(times(1, scan::kDown), times(1, scan::kCtrlPgUp)), 5, 7, "01",
         "Message Line", 0},
        {"move down on row 99",
         then(times(4, scan::kPgDn), then(times(18, scan::kDown), times(1, scan::kCtrlPgDn))), 24,
         7, "05", "Message Line", 0},
        {"move down on row 100",
         then(times(4, scan::kPgDn), then(times(19, scan::kDown), times(1, scan::kCtrlPgDn))), 24,
         7, "05", end, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The speaker keeps its record from case to case, so it is emptied first; otherwise the
        // tones of earlier cases would count as refusals.
        pc.speaker.tones.clear();
        write_table(numbered_rows(25));
        start();
        c.keys(pc.keys);
        // No case presses ESC, so the editor must still be waiting when the keys run out.
        EXPECT_FALSE(edit());
        EXPECT_EQ(pc.screen.cursor_row(), c.row);
        EXPECT_EQ(pc.screen.cursor_col(), c.col);
        EXPECT_EQ(pc.screen.text_at(1, 78, 2), c.page);
        EXPECT_EQ(trim(pc.screen.text_at(3, 40, 40)), c.message);
        EXPECT_EQ(prompt_tones(pc) - 1, c.refusals) << "one prompt tone on entry";
    }
}

// Page 2 starts at row 21, so row 25 stands on screen row 9 and row 40 on the last line, 24. Row
// 26 is past the used rows but still shows its number and the two rulers.
TEST_F(RateEditor, APageShowsItsRowsAndNumbers) {
    write_table(numbered_rows(25));
    start();
    pc.keys.extended(scan::kPgDn);
    edit();
    EXPECT_EQ(pc.screen.text_at(5, 2, 37), "021  U0 \xB3                \xB3    21.000 ");
    EXPECT_EQ(pc.screen.text_at(9, 2, 37), "025  Y0 \xB3                \xB3    25.000 ");
    EXPECT_EQ(pc.screen.text_at(10, 2, 37), "026     \xB3                \xB3           ");
    EXPECT_EQ(pc.screen.text_at(24, 2, 3), "040");
}

TEST_F(RateEditor, MovingARowSwapsItWithItsNeighbourAndTheCursorGoesWithIt) {
    write_table(numbered_rows(25));
    start();
    // 19 downs lead to row 20, the last of page 1, so the move has to cross the page border. T0
    // goes down to row 21 and U0 comes up to row 20.
    for (int i = 0; i < 19; ++i) pc.keys.extended(scan::kDown);
    pc.keys.type("\t").extended(scan::kCtrlPgDn);
    edit();
    EXPECT_EQ(row_code(table_row(20)), "U0");
    EXPECT_EQ(row_code(table_row(21)), "T0");
    EXPECT_EQ(pc.screen.text_at(1, 78, 2), "02") << "row 21 is on page 2";
    EXPECT_EQ(pc.screen.cursor_row(), 5);
    EXPECT_EQ(pc.screen.cursor_col(), 12) << "the field stays";
    EXPECT_EQ(pc.screen.text_at(5, 7, 2), "T0");
}

TEST_F(RateEditor, MovingUpAcrossThePageTopShowsTheRowOnThePageBefore) {
    write_table(numbered_rows(25));
    start();
    // The cursor starts on row 21 with U0. The first move swaps it with T0 across the page border,
    // the second with S0, so U0 ends on row 19, which is screen row 5 + 18 = 23.
    pc.keys.extended(scan::kPgDn).extended(scan::kCtrlPgUp).extended(scan::kCtrlPgUp);
    edit();
    EXPECT_EQ(row_code(table_row(19)), "U0");
    EXPECT_EQ(row_code(table_row(20)), "S0");
    EXPECT_EQ(row_code(table_row(21)), "T0");
    EXPECT_EQ(pc.screen.text_at(1, 78, 2), "01");
    EXPECT_EQ(pc.screen.cursor_row(), 23);
    EXPECT_EQ(pc.screen.text_at(23, 7, 2), "U0");
    EXPECT_EQ(pc.screen.text_at(24, 7, 2), "S0");
}

TEST_F(RateEditor, InsertOpensABlankRowAndDeleteClosesIt) {
    write_table(numbered_rows(25));
    start();
    // Four downs put the cursor on row 5, which holds E0. The insert pushes E0 and all below it
    // down by one, so Y0 goes from row 25 to 26.
    for (int i = 0; i < 4; ++i) pc.keys.extended(scan::kDown);
    pc.keys.extended(scan::kAltI);
    edit();
    EXPECT_EQ(table_row(5), blank_rate_row());
    EXPECT_EQ(row_code(table_row(6)), "E0");
    EXPECT_EQ(row_code(table_row(26)), "Y0");
    // The screen must be redrawn too: row 5 is on screen row 9, and its 33 characters start at
    // column 6.
    EXPECT_EQ(pc.screen.text_at(9, 6, 33), blank_rate_row());
    EXPECT_EQ(pc.screen.text_at(10, 7, 2), "E0");
}

TEST_F(RateEditor, DeleteClosesTheRowUp) {
    write_table(numbered_rows(25));
    start();
    for (int i = 0; i < 4; ++i) pc.keys.extended(scan::kDown);
    // The cursor stays on row 5, so the second delete takes the row that closed up: first E0 goes,
    // then F0, and G0 ends there. Y0 rises from row 25 to 23 and leaves rows 24 and 25 unused.
    pc.keys.type("\t").extended(scan::kAltD).extended(scan::kAltD);
    edit();
    EXPECT_EQ(row_code(table_row(4)), "D0");
    EXPECT_EQ(row_code(table_row(5)), "G0");
    EXPECT_EQ(row_code(table_row(23)), "Y0");
    EXPECT_EQ(table_row(24), blank_rate_row());
    EXPECT_EQ(pc.screen.text_at(9, 7, 2), "G0");
    EXPECT_EQ(pc.screen.cursor_row(), 9);
    EXPECT_EQ(pc.screen.cursor_col(), 12) << "the field stays";
}

// An insert would push the last row off the table, so with row 100 in use the key is refused and
// nothing moves. The second tone is that refusal; the first is the one on entry.
TEST_F(RateEditor, OnAFullTableInsertIsRefusedAndDeleteBlanksRow100) {
    write_table(numbered_rows(100));
    start();
    for (int i = 0; i < 4; ++i) pc.keys.extended(scan::kDown);
    pc.keys.extended(scan::kAltI);
    edit();
    EXPECT_EQ(prompt_tones(pc), 2) << "refused, so row 100 is not lost";
    EXPECT_EQ(row_code(table_row(5)), "E0");
    EXPECT_EQ(row_code(table_row(100)), "V3");
}

TEST_F(RateEditor, DeletingFromAFullTableLeavesRow100Blank) {
    write_table(numbered_rows(100));
    start();
    for (int i = 0; i < 4; ++i) pc.keys.extended(scan::kDown);
    // Row 100 has no row below to take its place. V3 moves up to row 99, and row 100 must become
    // blank instead of keeping a second V3.
    pc.keys.extended(scan::kAltD);
    edit();
    EXPECT_EQ(row_code(table_row(5)), "F0");
    EXPECT_EQ(row_code(table_row(99)), "V3");
    EXPECT_EQ(table_row(100), blank_rate_row());
}

// The first place takes a letter or an asterisk, the second a digit, an asterisk or a blank.
// Letters are stored in upper case. A refused key leaves the field as it was: in "CC" the second C
// is dropped and "C " stays.
TEST_F(RateEditor, TheCodeFieldTakesOnlyWhatACodeCanBe) {
    struct Case {
        const char* typed;
        const char* code;
        int refusals;
    };
    const Case cases[] = {
        {"c1", "C1", 0}, {"1", "  ", 1},  {"CC", "C ", 1}, {"**", "**", 0}, {"*1", "*1", 0},
        {"C*", "C*", 0}, {"y0", "Y0", 0}, {"-", "  ", 1},  {"C ", "C ", 0}, {"z9", "Z9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        pc.speaker.tones.clear();
        // Each case needs an empty code field, or text left from the case before could take part
        // in the check.
        write_table({});
        start();
        pc.keys.type(c.typed);
        edit();
        EXPECT_EQ(pc.screen.text_at(5, 7, 2), c.code);
        EXPECT_EQ(prompt_tones(pc) - 1, c.refusals);
    }
}

TEST_F(RateEditor, InsertModeCannotPushALetterIntoTheSubCode) {
    write_table({rate_row("C1", "", "")});
    start();
    // Inserting D in front of C1 would give "DC", with a letter in the second place. The key is
    // checked against the code it would produce, not just against the place where it is typed.
    pc.keys.extended(scan::kIns).type("D");
    edit();
    EXPECT_EQ(pc.screen.text_at(5, 7, 2), "C1");
    EXPECT_EQ(prompt_tones(pc), 2);
    // An asterisk is allowed in the first place, but here it would give "*C". The second run works
    // on the same state, so C1 must have survived the first refusal.
    pc.keys.extended(scan::kIns).type("*");
    edit();
    EXPECT_EQ(pc.screen.text_at(5, 7, 2), "C1") << "a C pushed into the second place is refused";
}

// Del closes the code up; what it would leave must still be a code.
TEST_F(RateEditor, DelInTheCodeFieldLeavesOnlyACode) {
    struct Case {
        const char* code;
        int right;  // positions moved right before Del
        const char* left;
        int refusals;
    };
    // "*C" can't be typed, but a file may hold it, and Del then leaves the valid "C ". Del on the
    // first place of "*1" would leave "1 " and is refused.
    const Case cases[] = {
        {"C1", 0, "C1", 1},  // "1 " would put a digit first
        {"*1", 0, "*1", 1}, {"C1", 1, "C ", 0}, {"*C", 0, "C ", 0}, {"**", 0, "* ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " Del at " + std::to_string(c.right + 1));
        pc.speaker.tones.clear();
        write_table({rate_row(c.code, "", "")});
        start();
        for (int i = 0; i < c.right; ++i) pc.keys.extended(scan::kRight);
        pc.keys.extended(scan::kDel);
        edit();
        EXPECT_EQ(pc.screen.text_at(5, 7, 2), c.left);
        EXPECT_EQ(prompt_tones(pc) - 1, c.refusals);
    }
}

TEST_F(RateEditor, TheFilterFieldTakesAnyPrintableCharacter) {
    write_table({});
    start();
    // Letters are stored in upper case, and character 0x82 is kept as typed. The quote also marks
    // the start and end of a row in the file.
    pc.keys.type("\tacme-1/\x82 \x7F\"");
    edit();
    EXPECT_EQ(pc.screen.text_at(5, 12, 14), "ACME-1/\x82      ");
    EXPECT_EQ(prompt_tones(pc), 3) << "DEL and the quote are refused";
}

TEST_F(RateEditor, TheRateFieldTakesDigitsBlanksAndAPoint) {
    write_table({});
    start();
    // Of the eight characters after the tabs, a, the minus sign and the last blank are not all
    // alike: a and the minus sign are refused, while the blank is accepted. With the tone on entry
    // that makes 3.
    pc.keys.type("\t\t1a2.-5 ");
    edit();
    EXPECT_EQ(pc.screen.text_at(5, 29, 9), "12.5     ");
    EXPECT_EQ(prompt_tones(pc), 3);
}

// Each way of leaving the field must turn "12.5" into "   12.500", right-aligned with three
// decimals. Insert and move also shift the row, so the rate must be finished before the rows
// change places.
TEST_F(RateEditor, AnEditedRateIsNormalisedWhenTheCursorLeavesIt) {
    struct Case {
        const char* name;
        std::function<void(ScriptedKeyboard&)> leave;
        int row;  // where the edited row stands afterwards
    };
    const Case cases[] = {
        {"down", [](ScriptedKeyboard& k) { k.extended(scan::kDown); }, 2},
        {"up", [](ScriptedKeyboard& k) { k.extended(scan::kUp); }, 2},
        {"shift tab", [](ScriptedKeyboard& k) { k.extended(scan::kShiftTab); }, 2},
        {"left out of the field",
         [](ScriptedKeyboard& k) {
             // After "12.5" the cursor is at column 33. Four lefts reach the field's start at
             // column 29, and the fifth crosses into the filter.
             for (int i = 0; i < 5; ++i) k.extended(scan::kLeft);
         },
         2},
        {"enter", [](ScriptedKeyboard& k) { k.type("\r"); }, 2},
        {"page down", [](ScriptedKeyboard& k) { k.extended(scan::kPgDn); }, 2},
        {"insert", [](ScriptedKeyboard& k) { k.extended(scan::kAltI); }, 3},
        {"move", [](ScriptedKeyboard& k) { k.extended(scan::kCtrlPgDn); }, 3},
        {"move up", [](ScriptedKeyboard& k) { k.extended(scan::kCtrlPgUp); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_table({rate_row("C1", "", ""), rate_row("C2", "", "")});
        start();
        // The edit is made on row 2, so that both up and down have a row to go to.
        pc.keys.extended(scan::kDown).type("\t\t12.5");
        c.leave(pc.keys);
        edit();
        EXPECT_EQ(table_row(c.row), rate_row("C2", "", "   12.500"));
    }
}

TEST_F(RateEditor, NormalisedForms) {
    struct Case {
        const char* typed;
        const char* rate;
    };
    // Decimals past the third are cut off, not rounded: 1.23456 gives 1.234, where rounding would
    // give 1.235. A lone point or a blank field counts as zero. 99999.999 fills all nine places
    // and is the largest rate that fits.
    const Case cases[] = {{"7", "    7.000"},       {"12.5", "   12.500"},
                          {"1.23456", "    1.234"}, {"99999.999", "99999.999"},
                          {".", "    0.000"},       {"  ", "    0.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        write_table({rate_row("C1", "", "   10.000")});
        start();
        pc.keys.type("\t\t").type(c.typed).extended(scan::kDown);
        edit();
        // Table and screen are compared separately, since the normalised text has to be stored in
        // the row and also drawn over what was typed.
        EXPECT_EQ(row_rate(table_row(1)), c.rate);
        EXPECT_EQ(pc.screen.text_at(5, 29, 9), c.rate);
    }
}

TEST_F(RateEditor, ARateTooLargeForTheFieldKeepsTheCursorOnIt) {
    write_table({rate_row("C1", "", "")});
    start();
    // With three decimals 100000 would need ten characters, one more than the field has. Down and
    // ESC are both refused, which with the entry tone gives 3, and the cursor stays behind the
    // sixth digit at column 29 + 6 = 35.
    pc.keys.type("\t\t100000").extended(scan::kDown).press(Key::character(27));
    EXPECT_FALSE(edit()) << "ESC is refused as well";
    EXPECT_EQ(pc.screen.cursor_row(), 5);
    EXPECT_EQ(pc.screen.cursor_col(), 35);
    EXPECT_EQ(pc.screen.text_at(5, 29, 9), "100000   ");
    EXPECT_EQ(prompt_tones(pc), 3);
    EXPECT_EQ(file_text(), "\"" + rate_row("C1", "", "") + "\"\r\n") << "nothing saved";

    // The refused text is still in the row when the editor runs again, with the cursor back on the
    // code. Backspace at the end takes off one zero, and 10000 then fits as 10000.000.
    pc.keys.type("\t\t").extended(scan::kEnd).type("\b").extended(scan::kDown);
    edit();
    EXPECT_EQ(row_rate(table_row(1)), "10000.000");
}

// Moving through the field is not an edit. A rate that was loaded as "12.5" must come back from
// the save in that very form, so neither loading nor saving normalises it.
TEST_F(RateEditor, AnUneditedRateIsLeftAsItStands) {
    write_table({rate_row("C1", "", "12.5")});
    start();
    pc.keys.type("\t\t").extended(scan::kDown).press(Key::character(27));
    EXPECT_TRUE(edit());
    EXPECT_EQ(file_text(), "\"" + rate_row("C1", "", "12.5") + "\"\r\n");
}

// Typing into the rate is an edit even where the character typed is the one that stood
// there, and so is Del; the rate is normalised when the cursor leaves it.
TEST_F(RateEditor, ARateRetypedAsItStoodIsNormalisedToo) {
    struct Case {
        const char* name;
        std::function<void(ScriptedKeyboard&)> keys;
    };
    // Neither script alters the text: the 2 is typed over the 2 in "12.5", and Del at column 37
    // removes a blank. The edit must therefore be noted by key and not found by comparing old and
    // new text.
    const Case cases[] = {
        {"the same digit", [](ScriptedKeyboard& k) { k.extended(scan::kRight).type("2"); }},
        {"Del on a blank",
         [](ScriptedKeyboard& k) {
             for (int i = 0; i < 8; ++i) k.extended(scan::kRight);
             k.extended(scan::kDel);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_table({rate_row("C1", "", "12.5")});
        start();
        pc.keys.type("\t\t");
        c.keys(pc.keys);
        pc.keys.extended(scan::kDown);
        edit();
        EXPECT_EQ(row_rate(table_row(1)), "   12.500");
        EXPECT_EQ(pc.screen.text_at(5, 29, 9), "   12.500");
    }
}

TEST_F(RateEditor, EscSavesTheTableCompactedAndAttachesTheRatesAgain) {
    write_table({rate_row("C1", "", "   10.000"), rate_row("C2", "ACME", ""),
                 rate_row("C3", "", "    3.000"), rate_row("**", "", "    5.000")});
    start();
    // Row 1: a new rate for C1. Row 2: code and filter cleared, so it is the blank row.
    // Row 3: its rate emptied, which leaves 0.000. Row 6: a wildcard filter row typed in.
    pc.keys.type("\t\t").type("12.5").extended(scan::kDown);
    // Down kept the cursor in the rate field, so two shift tabs lead back to the code. A single
    // blank typed at the start of a field empties all of it.
    pc.keys.extended(scan::kShiftTab).extended(scan::kShiftTab).type(" ").type("\t ");
    pc.keys.type("\t").extended(scan::kDown).type(" ");
    pc.keys.extended(scan::kDown).extended(scan::kDown).extended(scan::kDown);
    // The cursor is on row 6 by now, with row 5 left unused above it. ESC follows straight after
    // the 20, so ESC must normalise the rate as well.
    pc.keys.extended(scan::kShiftTab).type("**************\t20");
    pc.keys.press(Key::character(27));
    EXPECT_TRUE(edit());
    const std::string expected = "\"" + rate_row("C1", "", "   12.500") + "\"\r\n" + "\"" +
                                 rate_row("C3", "", "    0.000") + "\"\r\n" + "\"" +
                                 rate_row("**", "", "    5.000") + "\"\r\n" + "\"" +
                                 rate_row("", std::string(14, '*'), "   20.000") + "\"\r\n";
    EXPECT_EQ(file_text(), expected);
    // Saving also compacts the table in memory: rows 1, 3, 4 and 6 become rows 1 to 4, and row 5
    // is blank.
    EXPECT_EQ(st->rates.count, 4);
    EXPECT_EQ(table_row(5), blank_rate_row());
    EXPECT_EQ(code_rate_text(st->names, 'C', 1), "   12.500");
    // C2 lost its row and has no rate, shown as nine blanks, which is not the same as the zero
    // rate of C3. The wildcard filter rate is held in thousandths, so 20.000 is 20000.
    EXPECT_EQ(code_rate_text(st->names, 'C', 2), std::string(9, ' '));
    EXPECT_EQ(code_rate_text(st->names, 'C', 3), "    0.000");
    EXPECT_EQ(st->names.wildcard_filter_rate, 20000);
    EXPECT_EQ(pc.screen.text_at(3, 40, 40), "       Saving Billing Rate Table        ");
    EXPECT_EQ(pc.screen.cell(3, 40).attr, make_attr(7 + 16, 0));
}

TEST_F(RateEditor, AFullDiskKeepsTheOldFileAndTheEditorOpen) {
    write_table({rate_row("C1", "", "   10.000")});
    start();
    // The disk takes no byte from here on, so the save fails at once. The old file must still be
    // complete afterwards, and the editor waits for another key instead of ending.
    pc.disk.faults().full_after_bytes = 0;
    pc.keys.type("\t\t5").press(Key::character(27));
    EXPECT_FALSE(edit());
    EXPECT_EQ(file_text(), "\"" + rate_row("C1", "", "   10.000") + "\"\r\n");
    EXPECT_EQ(trim(pc.screen.text_at(3, 40, 40)), "Disk full");
    // The rates in use change after a successful save; until then C1 keeps 10.000, although the
    // row already has the new rate.
    EXPECT_EQ(code_rate_text(st->names, 'C', 1), "   10.000");

    pc.disk.faults().full_after_bytes.reset();
    // The typed rate is still in the table, so once there is room ESC alone saves it.
    pc.keys.press(Key::character(27));
    EXPECT_TRUE(edit());
    EXPECT_EQ(file_text(), "\"" + rate_row("C1", "", "    5.000") + "\"\r\n");
}

TEST_F(RateEditor, ADamagedFileShowsEachRowAsItStands) {
    // The temporary stream is closed at the end of this statement, before start() reads the file.
    // Its five lines are a short row, one without an end quote, an empty one, one with control
    // characters and a good row without a line end.
    std::ofstream(file(), std::ios::binary) << "\" C1 \xB3 SHORT\"\r\n"
                                            << "\" C2 \xB3 NO END QUOTE\r\n"
                                            << "\r\n"
                                            << "\"\x01\x02\x1B control\"\r\n"
                                            << "\"" << rate_row("C3", "", "    3.000") << "\"";
    start();
    edit();
    EXPECT_EQ(pc.screen.text_at(5, 6, 33), fit(" C1 \xB3 SHORT", 33));
    EXPECT_EQ(pc.screen.text_at(6, 6, 33), fit(" C2 \xB3 NO END QUOTE", 33));
    // The good row still gives C3 its rate after the damaged ones. The short C1 row has no rate
    // part and leaves nine blanks.
    EXPECT_EQ(code_rate_text(st->names, 'C', 3), "    3.000");
    EXPECT_EQ(code_rate_text(st->names, 'C', 1), "         ");
    // Passing over the rows changes nothing: the file is saved as it was read, but for
    // the final line end and the empty line, which is a row of blanks.
    pc.keys.extended(scan::kDown).extended(scan::kDown).press(Key::character(27));
    EXPECT_TRUE(edit());
    EXPECT_EQ(file_text(), "\"" + fit(" C1 \xB3 SHORT", 33) + "\"\r\n\"" +
                               fit(" C2 \xB3 NO END QUOTE", 33) + "\"\r\n\"" + blanks(33) +
                               "\"\r\n\"" + fit("\x01\x02\x1B control", 33) + "\"\r\n\"" +
                               rate_row("C3", "", "    3.000") + "\"\r\n");
}

// Goes through the whole program instead of start(). The first run ends inside the editor because
// its keys run out there; the second adds ESC and must end at the menu. No table was written
// beforehand, so the file can only come from the program itself.
TEST_F(RateEditor, MenuItemFiveOpensTheEditorAndEscReturnsToTheMenu) {
    write_setup(pc, setup);
    pc.keys.type("5");
    run_program(pc, run_activity_log);
    EXPECT_EQ(pc.screen.text_at(1, 23, 36), "         BILLING RATE TABLE         ");
    pc.keys.type("5").press(Key::character(27));
    run_program(pc, run_activity_log);
    EXPECT_EQ(pc.screen.text_at(1, 25, 32), "ACTIVITY LOG MAINTENANCE/REPORTS");
    EXPECT_TRUE(std::filesystem::exists(file()));
}

}  // namespace
}  // namespace vk::test
