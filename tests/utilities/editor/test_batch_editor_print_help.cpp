/*
 * Scripts the editor's printing, its form feed and line feed keys and its two-page help window,
 * then looks at the printer output, the prompt tones and the screen. The fixtures hold two
 * sessions with the same file and opening keys: before runs in SetUp and stops there, while s
 * waits for the keys each test adds ahead of its own run. What a window leaves behind is judged
 * against before, and tones are counted as the difference between the two.
 */
#include <gtest/gtest.h>

#include "tests/utilities/editor/editor_session.h"
#include "utilities/editor/editor_tables.h"

namespace vk::test {
namespace {

// A printed line is 2 blanks of margin and 75 columns of text, 77 in all: ECHO OFF is followed by
// 67 blanks before the line end.
std::string printed(std::string_view line) {
    std::string s = "  " + std::string(line);
    s.resize(77, ' ');
    return s + "\r\n";
}

// Two sessions with the same file: one stops at the point the other leaves a window.
void expect_same_screen(const EditorSession& before, const EditorSession& after, const char* what) {
    const TextScreen& a = before.pc.screen;
    const TextScreen& b = after.pc.screen;
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            // ASSERT leaves only this helper, so the first cell that differs is reported instead
            // of up to 2000, and the calling test goes on.
            ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << what << ": row " << r << ", column " << c;
        }
    }
    EXPECT_EQ(a.cursor_row(), b.cursor_row()) << what;
    EXPECT_EQ(a.cursor_col(), b.cursor_col()) << what;
}

// Both sessions are brought to row 6, column 6, away from where a load puts the cursor, so a
// restored cursor can be told from a reset one.
struct Print : ::testing::Test {
    EditorSession before, s;
    void SetUp() override {
        for (EditorSession* e : {&before, &s}) {
            e->write("P.BAT", "ECHO OFF\r\n\r\n  PAUSE\r\n");
            e->load("P.BAT").keys({ext(scan::kDown), ext(scan::kRight)});
        }
        before.run();
    }
};

TEST_F(Print, EveryLineThatHoldsSomethingThenTheFormFeed) {
    s.keys({ext(scan::kAltP), kEnterKey});
    s.run();
    // The empty second line is left out, while the indentation of the third is kept behind the
    // margin.
    EXPECT_EQ(s.pc.printer.output, printed("ECHO OFF") + printed("  PAUSE") + "\f");
    EXPECT_EQ(s.pc.printer.jobs, 1);
    expect_same_screen(before, s, "after printing");
    EXPECT_EQ(s.prompt_tones(), before.prompt_tones() + 2)
        << "the preparation's tone and the one of Generating Print Lines";
}

TEST_F(Print, EscOnThePreparationPrintsNothing) {
    s.keys({ext(scan::kAltP), kEscKey});
    s.run();
    EXPECT_EQ(s.pc.printer.output, "");
    expect_same_screen(before, s, "after Esc");
}

TEST_F(Print, PrinterErrorsWhilePrintingSoundOneTone) {
    // Gives the same status byte with which FormFeedAndLineFeeds gets its output, so the editor
    // goes on to print and the failure first shows in write().
    struct ReadyButFailing : Printer {
        std::uint8_t status() override { return 0x90; }
        bool write(std::string_view) override { return false; }
    } failing;
    s.keys({ext(scan::kAltP), kEnterKey});
    write_setup(s.pc, s.setup);
    Machine m = s.pc.machine();
    // The same devices with the printer alone exchanged, so the screen and the tones are still
    // found in s.pc.
    Machine failing_machine{m.screen,  m.display, m.keyboard, m.clock,
                            m.speaker, failing,   m.disk,     m.bios};
    // Running out of keys arrives here as an exception; it is caught because it is the expected
    // end of the script.
    try {
        utilities::run_utilities(failing_machine);
    } catch (const ScriptExhausted&) {
    }
    // Two tones belong to a print that works. The file has two lines to print, yet the failure
    // adds one tone, not one for each line.
    EXPECT_EQ(s.prompt_tones(), before.prompt_tones() + 3) << "one more for the failure";
    expect_same_screen(before, s, "after the failed print");
}

TEST_F(Print, FormFeedAndLineFeeds) {
    struct Case {
        const char* what;
        Key key;
        // 0x90 lets the output through; the other two values in the table stop it and cost one
        // tone.
        std::uint8_t status;
        std::string output;
        int extra_tones;
    };
    const Case cases[] = {
        {"form feed", ext(scan::kAltF), 0x90, "\f", 0},
        {"form feed, printer offline", ext(scan::kAltF), 0x18, "", 1},
        {"line feeds", ext(scan::kAltL), 0x90, "\r\n\r\n", 0},
        {"line feeds, printer not ready", ext(scan::kAltL), 0xD0, "", 1},
    };
    for (const Case& c : cases) {
        EditorSession e;
        // A count of 2 comes out as two CR LF pairs.
        e.setup.line_feed_count = 2;
        e.pc.printer.status_byte = c.status;
        e.keys({c.key});
        e.run();
        EXPECT_EQ(e.pc.printer.output, c.output) << c.what;
        EXPECT_EQ(e.prompt_tones(), 2 + c.extra_tones) << c.what;
        EXPECT_EQ(e.message(), "             Message Line              ") << c.what;
    }
}

TEST(BatchHelp, EveryTextIsAsWideAsTheBox) {
    for (const utilities::HelpPage* page : {&utilities::kHelpPage1, &utilities::kHelpPage2}) {
        for (const auto& row : *page) {
            // A row without text has no entry to measure. The width of 63 is the box from column
            // 17 to 79.
            if (row) {
                EXPECT_EQ(row->size(), 63u) << *row;
            }
        }
    }
}

struct Help : ::testing::Test {
    EditorSession before, s;
    void SetUp() override {
        for (EditorSession* e : {&before, &s}) {
            e->write("H.BAT", numbered_lines(20));
            // End of File leaves a blinking message that the help must give back.
            e->load("H.BAT").keys({ext(scan::kDown), ext(scan::kRight), ext(scan::kPgUp)});
        }
        before.run();
        // Queued last, so each test starts with page 1 of the help open.
        s.keys({ext(scan::kAltH)});
    }
    std::string box(int row) const { return s.at(row, 17, 63); }
};

TEST_F(Help, PageOneOverTheEditor) {
    s.run();
    EXPECT_EQ(box(3), std::string(63, ' '));
    EXPECT_EQ(box(4), "   Use the following example for applications that require a   ");
    EXPECT_EQ(box(13), "     CD\\DIR     Changes to Directory named \\DIR.               ");
    EXPECT_EQ(box(17), "     Syntax:    C:\\VANT\\MS.BAT    C: = VANTORIK Drive          ");
    EXPECT_EQ(box(23), "          information or Escape Key/ALT H Key to exit.         ");
    EXPECT_EQ(box(24), std::string(63, ' '));
    // Column 16 lies within the line fields, which are 7 on 0. The short lines of the file leave
    // it blank anyway, so it is the colour that proves the margin.
    for (int row = 5; row <= 19; ++row) {
        EXPECT_EQ(s.at(row, 16, 1), " ") << row;
        EXPECT_EQ(s.pc.screen.cell(row, 16).attr, make_attr(0, 3)) << "the margin, row " << row;
    }
    EXPECT_EQ(s.pc.screen.cell(4, 17).attr, make_attr(7, 0)) << "the message colours";
    EXPECT_EQ(s.at(2, 17, 10), before.at(2, 17, 10)) << "row 2 is not the box's";
    EXPECT_EQ(s.at(25, 5, 10), before.at(25, 5, 10)) << "row 25 is not the box's";
}

TEST_F(Help, PageTwoKeepsTheBlankRowsOfPageOne) {
    s.keys({ext(scan::kPgDn)});
    s.run();
    EXPECT_EQ(box(4), " Command:  CALL FILE    Executes BATCH FILE within Batch File. ");
    EXPECT_EQ(box(17), "           PROMPT $P$G  Sets DOS Prompt to display current or  ");
    EXPECT_EQ(box(22), "           Depress Page Up Key to view prior command           ");
    for (int row : {3, 5, 21, 24}) EXPECT_EQ(box(row), std::string(63, ' ')) << row;
}

TEST_F(Help, BackToPageOneRedrawsItWhole) {
    // Rows 4 and 22 have different texts on the two pages, so remains of page 2 would show there.
    s.keys({ext(scan::kPgDn), ext(scan::kPgUp)});
    s.run();
    EXPECT_EQ(box(4), "   Use the following example for applications that require a   ");
    EXPECT_EQ(box(22), "          Depress Page Down Key to view other command          ");
}

TEST_F(Help, KeysThatDoNothing) {
    s.type("ab1").keys({Key::character(13)});
    s.keys({ext(scan::kPgUp), ext(scan::kPgDn), ext(scan::kPgDn), ext(scan::kF2)});
    s.run();
    // Entry's tone, then one for each extended key: PgUp on page 1, PgDn (a new page),
    // PgDn on page 2, F2.
    EXPECT_EQ(s.prompt_tones(), before.prompt_tones() + 5) << "ordinary keys are silent";
    // Page 2 still stands: neither the second PgDn nor F2 leaves it.
    EXPECT_EQ(box(4), " Command:  CALL FILE    Executes BATCH FILE within Batch File. ");
}

TEST_F(Help, F10DoesNotBlankTheHelp) {
    s.keys({ext(scan::kF10)});
    s.run();
    EXPECT_EQ(box(4), "   Use the following example for applications that require a   ");
    EXPECT_EQ(s.prompt_tones(), before.prompt_tones() + 2) << "F10 only sounds the tone";
}

TEST_F(Help, LeavingRestoresTheEditorCellForCell) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"Esc on page 1", {kEscKey}},
        {"Alt+H on page 1", {ext(scan::kAltH)}},
        {"Esc on page 2", {ext(scan::kPgDn), kEscKey}},
        {"Alt+H on page 2", {ext(scan::kPgDn), ext(scan::kAltH)}},
    };
    for (const Case& c : cases) {
        EditorSession e;
        e.write("H.BAT", numbered_lines(20));
        // These keys must match those in SetUp, with Alt+H added, or the comparison with before
        // fails for a reason that is not the help's.
        e.load("H.BAT").keys(
            {ext(scan::kDown), ext(scan::kRight), ext(scan::kPgUp), ext(scan::kAltH)});
        for (const Key& k : c.keys) e.keys({k});
        e.run();
        expect_same_screen(before, e, c.what);
        EXPECT_TRUE(e.message_blinks()) << c.what;
        // expect_same_screen compares where the cursor is, not whether it shows.
        EXPECT_TRUE(e.pc.screen.cursor_visible()) << c.what;
    }
}

TEST_F(Help, TheEditorGoesOnAfterTheHelp) {
    // The cursor is on the second character of L02, so the X replaces the 0. Being an edit, it
    // also clears the End of File message.
    s.keys({kEscKey}).type("X");
    s.run();
    EXPECT_EQ(s.shown_line(2), "LX2") << "typed where the cursor stood before the help";
    EXPECT_EQ(s.message(), "             Message Line              ");
}

}  // namespace
}  // namespace vk::test
