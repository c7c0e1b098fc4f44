// The options menu and both option screens as the user sees them: every text in its
// place, and the colours of labels, fields, notes, samples and legends.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "framework/screen.h"
#include "options/menu.h"
#include "options/program.h"
#include "support/options_session.h"
#include "support/screen_picture.h"

namespace vk::test {

using namespace vk::options;
namespace {

// The colour first run: C1 7, C2 1, C3 1, C4 0, C5 3, fields 7 on 0.
const std::array<std::string_view, 25> kMenuScreen = {
    "                                     OPTIONS                                    ",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    "                                     Menu                                     \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    "  1  Screen 01                        Color                                   \xDE"
    "",
    "\xDD"
    "                                      Screen Dimmer                           \xDE"
    "",
    "\xDD"
    "  2  Screen 02    Sound               Activity Log                            \xDE"
    "",
    "\xDD"
    "                  Printer                                                     \xDE"
    "",
    "\xDD"
    "  3               Monitor                                                     \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    "  4                                                                           \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    "  5                                                                           \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    "  6                                                                           \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    "  7                                                                           \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    " F08 Exit to Utilities Menu                                                   \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    " ESC Exit to Main Menu                                                        \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "\xDD"
    "                                                                              \xDE"
    "",
    "         VANTORIK (TM)         Enter Activity Code        ",  // and the maker's notice
};
// Screen 1 with the values of the colour first run in column 46. Row r of the screen is entry r -
// 1. \x18 and \x19 are the up and down arrows of code page 437; each stands in its own literal
// because a hex escape swallows any hex digits that follow it.
const std::array<std::string_view, 25> kScreen1 = {
    "                                     OPTIONS                          SCREEN 01 ",
    "                                                                                ",
    " Title/Note Foreground Color ............. = 7   0   1   2   3   4   5   6   7  ",
    "                                                                                ",
    " Title/Note Background Color ............. = 1   0   1   2   3   4   5   6   7  ",
    "                                                                                ",
    " Activity Code Foreground Color .......... = 1   0   1   2   3   4   5   6   7  ",
    "                                                 8   9   10  11  12  13  14  15 ",
    " Activity Name/Text Foreground Color ..... = 0   0   1   2   3   4   5   6   7  ",
    "                                                                                ",
    " Code/Name/Text Background Color ......... = 3   0   1   2   3   4   5   6   7  ",
    "                                                                                ",
    " Screen Dimmer (1 - 99 Minutes or N) ..... = N                                  ",
    "                                                                                ",
    " Basic Activity Log (Y or N) ............. = N     A thru V Menu Activity       ",
    "                                                                                ",
    " Expanded Activity Log (1, 2, or N) ...... = N  1  Other     2  Total System    ",
    "                                                                                ",
    " Activity Identification (1, 2, or N) .... = N  1  Optional  2  Required        ",
    "                                             12345678901234                     ",
    " Default Activity Identification ......... =                                    ",
    "                                                                                ",
    " Log Non Identified Activity (Y or N) .... = N           Message Line           ",
    "                                                                                ",
    " PG \x18"
    "\x19"
    " Screen \x18"
    "\x19"
    "  ESC Save Setup and Exit                                       ",
};
// Screen 2 ends at row 15, with its message area on row 13 instead of row 23. The ten blank rows
// below belong to the picture: after a switch from screen 1 they show that nothing of its longer
// form is left behind.
const std::array<std::string_view, 25> kScreen2 = {
    "                                     OPTIONS                          SCREEN 02 ",
    "                                                                                ",
    " Sound on Error/Prompt (1 - 5 or N) ...... = 3                                  ",
    "                                                                                ",
    " Not Used ................................ =                                    ",
    "                                                                                ",
    " Line Feeds before Printing (0 - 99) ..... = 0     Depress ALT L to execute     ",
    "                                                   Line Feeds before Printing.  ",
    " Not Used ................................ =                                    ",
    "                                                                                ",
    " Monitor Configuration (M, C, E, or V) ... =      M  Monochrome                 ",
    "                                                  C  Color - CGA                ",
    "               Message Line                       E  Color - EGA                ",
    "                                                  V  Color - VGA/Other          ",
    " PG \x18"
    "\x19"
    " Screen \x18"
    "\x19"
    "  ESC Save Setup and Exit                                       ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
};

// Rows and columns count from 1, as in the pictures: the title is in row 1 and the right bar in
// column 80. These two helpers split the attribute of one cell, so a test can state foreground and
// background separately.
int fg_at(const Session& s, int r, int c) {
    return attr_fg(s.cell(r, c).attr);
}
int bg_at(const Session& s, int r, int c) {
    return attr_bg(s.cell(r, c).attr);
}

// Runs the whole program with the keys given; the script running out ends it.
void run_program(Session& s, std::string_view keys) {
    // With an empty string the program stops at its first request for a key, which leaves the
    // freshly drawn menu to be examined.
    s.keys(keys);
    try {
        run_options(s.hm.machine());
        // Reached only when run_options returns. The normal end is the exception, which skips this
        // line; without the failure here a program that quit early would go unnoticed by tests
        // that look only at the screen.
        ADD_FAILURE() << "the program ended before the keys ran out";
    } catch (const ScriptExhausted&) {
    }
}

TEST(OptionsMenu, ShowsEveryTextInPlace) {
    Session s;
    // The setup is written to the file before the program starts, because run_program runs
    // run_options itself and not just one form.
    s.write_setup(named_colour_setup());
    run_program(s, "");
    expect_screen(s.hm.screen, kMenuScreen, PictureRows::kStart);
    // The last entry of the picture is only 58 characters long, so the rest of row 25, from column
    // 59 on, is compared here with the notice.
    EXPECT_EQ(s.row(25).substr(58), kMakersNotice);
}

// Checks one cell for each kind of text. Titles, key names and the contents panel are C1 on C2,
// here 7 on 1; numbers are C3 on C5, 1 on 3; meanings are C4 on C5, 0 on 3. The bars take C2 as
// their foreground.
TEST(OptionsMenu, Colours) {
    Session s;
    s.write_setup(named_colour_setup());
    run_program(s, "");
    struct Expect {
        const char* what;
        int row, col, fg, bg;
    };
    // Row and column point at a cell inside the text named, counted from 1. Blank cells work as
    // well: row 12, column 40 holds no text and shows the background the screen was cleared with.
    const Expect expects[] = {
        {"title", 1, 40, 7, 1},
        {"left bar", 2, 1, 1, 3},
        {"right bar", 24, 80, 1, 3},
        {"status line", 25, 2, 7, 1},
        {"Menu", 3, 39, 1, 3},
        {"number 1", 5, 4, 1, 3},
        {"Screen 01", 5, 7, 0, 3},
        {"number 7", 17, 4, 1, 3},
        {"F08", 19, 3, 7, 1},
        {"F08 meaning", 19, 7, 0, 3},
        {"ESC", 21, 5, 7, 1},
        {"ESC meaning", 21, 8, 0, 3},
        {"contents panel", 5, 17, 7, 1},
        {"Screen Dimmer", 6, 45, 7, 1},
        {"Sound", 7, 20, 7, 1},
        {"Monitor", 9, 31, 7, 1},
        {"cleared background", 12, 40, 0, 3},
    };
    for (const Expect& e : expects) {
        // Adds the name of the entry to a failure, which would otherwise show only two colour
        // numbers from somewhere in the loop.
        SCOPED_TRACE(e.what);
        EXPECT_EQ(fg_at(s, e.row, e.col), e.fg);
        EXPECT_EQ(bg_at(s, e.row, e.col), e.bg);
    }
    // Column 32 is the E of Enter Activity Code: 9 blanks, 13 characters of name and 9 more blanks
    // come before it.
    EXPECT_TRUE(attr_blink(s.cell(25, 32).attr)) << "Enter blinks";
    // The menu takes single keys and has no field to type in, unlike the option screens, where the
    // cursor must be visible.
    EXPECT_FALSE(s.hm.screen.cursor_visible());
}

// The menu prints the numbers 3 to 7 without any text beside them, and those keys must open
// nothing. The picture is compared after all ten keys, so none of them may leave a mark on the
// screen.
TEST(OptionsMenu, OtherKeysOnlyGiveThePromptTone) {
    Session s;
    s.write_setup(named_colour_setup());
    run_program(s, "34567AZ<enter><f1><pgdn>");
    expect_screen(s.hm.screen, kMenuScreen, PictureRows::kStart);
    // The menu's first prompt and one for each of the ten keys.
    EXPECT_EQ(count_tones(s.hm.speaker.tones, level3_prompt()), 11);
    // The click belongs to accepted keys such as a Down or a change of screen; a refused key gives
    // the prompt tone alone.
    EXPECT_EQ(count_tones(s.hm.speaker.tones, click_tone()), 0);
}

TEST(OptionsMenu, OneOpensScreen1OnField1) {
    Session s;
    s.write_setup(named_colour_setup());
    // The script runs out while the form waits for its first key, so the screen is seen as it
    // opens.
    run_program(s, "1");
    expect_screen(s.hm.screen, kScreen1, PictureRows::kStart);
    // Row 3, column 46 is the only column of field 1, where the picture shows its value 7.
    EXPECT_EQ(s.hm.screen.cursor_row(), 3);
    EXPECT_EQ(s.hm.screen.cursor_col(), 46);
    EXPECT_TRUE(s.hm.screen.cursor_visible());
}

TEST(OptionsMenu, TwoOpensScreen2OnField12) {
    Session s;
    s.write_setup(named_colour_setup());
    run_program(s, "2");
    expect_screen(s.hm.screen, kScreen2, PictureRows::kStart);
    // Field 12 has the same row and column as field 1 on the other screen, so the cursor alone
    // would not tell the two screens apart; the picture above does.
    EXPECT_EQ(s.hm.screen.cursor_row(), 3);
    EXPECT_EQ(s.hm.screen.cursor_col(), 46);
}

TEST(OptionsMenu, EscOnAScreenSavesAndShowsTheMenuAgain) {
    Session s;
    s.write_setup(named_colour_setup());
    // Nothing was typed before ESC, so the colours stay the same and the menu must match its first
    // picture in full, with no remains of the form or of the saving message.
    run_program(s, "1<esc>");
    expect_screen(s.hm.screen, kMenuScreen, PictureRows::kStart);
}

// In the first run C2 and C3 are both 1, so bars and codes look alike there. The monochrome
// colours 0, 7, 15, 7, 0 separate them: a bar is 7 and the word Menu is 15. The test also shows
// that the menu uses the new colours right after the save, without a restart.
TEST(OptionsMenu, MonochromeSaveDrawsTheMenuInTheMonochromeColours) {
    Session s;
    s.write_setup(named_colour_setup());
    run_program(s, "2<down><down><down><down>M<esc>");
    expect_screen(s.hm.screen, kMenuScreen, PictureRows::kStart);
    EXPECT_EQ(fg_at(s, 1, 40), 0) << "title 0 on 7";
    EXPECT_EQ(bg_at(s, 1, 40), 7);
    EXPECT_EQ(fg_at(s, 3, 39), 15) << "Menu in the code colour 15 on 0";
    EXPECT_EQ(bg_at(s, 3, 39), 0);
    EXPECT_EQ(fg_at(s, 5, 7), 7) << "text 7 on 0";
    EXPECT_EQ(fg_at(s, 2, 1), 7) << "bars in the title background on the text background";
}

// Samples stand four columns apart from column 50, so sample n is at 50 + 4n: 5 is at 70 and 7 at
// 78. The code colours continue on row 8 with 8 at column 50, which puts 12 at 50 + 4 * 4 = 66.
TEST(OptionScreens, Screen1TextsAndColours) {
    Session s;
    s.start(named_colour_setup());
    s.edit(1);
    expect_screen(s.hm.screen, kScreen1, PictureRows::kStart);
    struct Expect {
        const char* what;
        int row, col, fg, bg;
    };
    // Foreground samples are drawn in their own colour on black, background samples in black on
    // their own colour. Sample 0 is the exception on both sides, as black on black could not be
    // read: it is 0 on 7 as a foreground and 7 on 0 as a background.
    const Expect expects[] = {
        {"title", 1, 40, 7, 1},
        {"label", 3, 2, 0, 3},
        {"label equals", 3, 44, 0, 3},
        {"field", 3, 46, 7, 0},
        {"code field second column", 7, 47, 7, 0},
        {"Code in the code colour", 7, 11, 1, 3},
        {"Activity in the text colour", 7, 2, 0, 3},
        {"foreground sample 0 on white", 3, 50, 0, 7},
        {"foreground sample 5", 3, 70, 5, 0},
        {"background sample 0 white on black", 5, 50, 7, 0},
        {"background sample 6", 5, 74, 0, 6},
        {"code sample 7", 7, 78, 7, 0},
        {"code sample 12", 8, 66, 12, 0},
        {"code sample 15", 8, 78, 15, 0},
        {"text sample 3", 9, 62, 3, 0},
        {"background sample 2", 11, 58, 0, 2},
        {"note", 15, 48, 7, 1},
        {"note end", 19, 79, 7, 1},
        {"ruler", 20, 46, 0, 3},
        {"message area", 23, 48, 7, 0},
        {"PG", 25, 2, 7, 1},
        {"PG arrows", 25, 6, 7, 1},
        {"Screen", 25, 8, 0, 3},
        {"Screen arrows", 25, 15, 0, 3},
        {"ESC", 25, 19, 7, 1},
        {"ESC meaning", 25, 23, 0, 3},
        {"cleared", 24, 40, 0, 3},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(fg_at(s, e.row, e.col), e.fg);
        EXPECT_EQ(bg_at(s, e.row, e.col), e.bg);
    }
    // Column 60 of row 23 lies in the message area, which starts to blink only when the saving
    // message is put there.
    EXPECT_FALSE(attr_blink(s.cell(23, 60).attr));
}

TEST(OptionScreens, Screen2TextsAndColours) {
    Session s;
    s.start(named_colour_setup());
    s.edit(2);
    expect_screen(s.hm.screen, kScreen2, PictureRows::kStart);
    // Column 49 is a blank left of the note text, so this checks that the panel itself is filled
    // in the title colours and not only its letters.
    EXPECT_EQ(fg_at(s, 7, 49), 7);
    EXPECT_EQ(bg_at(s, 7, 49), 1);
    EXPECT_EQ(bg_at(s, 14, 79), 1);
    EXPECT_EQ(bg_at(s, 13, 2), 0) << "the message area in the field colours";
    // The legend has two colourings in one row: PG at column 2 is in the title colours, and Screen
    // at column 8 in the text colour.
    EXPECT_EQ(fg_at(s, 15, 2), 7);
    EXPECT_EQ(fg_at(s, 15, 8), 0);
}

// With two screens, both keys lead to the other one, so PgUp and PgDn must give the same result.
// The two Downs first move the cursor to field 14, to show that the new screen opens on its first
// field whatever field was left.
TEST(OptionScreens, PageKeysSwitchScreensWithoutAPromptTone) {
    for (const std::string_view key : {"<pgup>", "<pgdn>"}) {
        SCOPED_TRACE(key);
        // A new session for each key starts the tone counts from nothing again; a shared one would
        // add the first key's tones to the second's.
        Session s;
        s.start(named_colour_setup());
        s.keys("<down><down>");
        s.keys(key);
        // One call covers both screens: edit(2) starts on screen 2 and carries on with screen 1
        // after the switch.
        s.edit(2);
        expect_screen(s.hm.screen, kScreen1, PictureRows::kStart);
        EXPECT_EQ(s.s().screen_number, 1);
        EXPECT_EQ(s.hm.screen.cursor_row(), 3) << "field 1";
        EXPECT_EQ(s.hm.screen.cursor_col(), 46);
        EXPECT_EQ(count_tones(s.hm.speaker.tones, level3_prompt()), 1) << "only the first";
        EXPECT_EQ(count_tones(s.hm.speaker.tones, click_tone()), 3) << "two Downs and the switch";
    }
}

TEST(OptionScreens, TheSwitchedScreenEditsItsOwnFields) {
    Session s;
    s.start(named_colour_setup());
    s.keys("<pgup>");
    // Ten Downs go from field 1 to field 11 and the eleventh has nowhere to go. Had the form kept
    // the limits of screen 2, the cursor and the count of refusals would come out differently.
    for (int i = 0; i < 11; ++i) s.keys("<down>");
    s.edit(2);
    EXPECT_EQ(s.hm.screen.cursor_row(), 23) << "screen 1 ends in field 11";
    // The other tone is the one the form gives on starting; the switch itself adds none.
    EXPECT_EQ(count_tones(s.hm.speaker.tones, level3_prompt()), 2) << "the eleventh Down";
}

TEST(OptionScreens, PageDownOnScreen1GoesToScreen2Field12) {
    Session s;
    s.start(named_colour_setup());
    s.keys("<down><pgdn>");
    s.edit(1);
    expect_screen(s.hm.screen, kScreen2, PictureRows::kStart);
    EXPECT_EQ(s.s().screen_number, 2);
    // Row 3 is field 12. The Down had moved to field 2 on row 5, and that position is not carried
    // over to the new screen.
    EXPECT_EQ(s.hm.screen.cursor_row(), 3);
}

TEST(OptionScreens, OptionsOutsideTheirRangeAreShownAsTheyStand) {
    Session s;
    // None of these could be typed: colours stop at 7, the dimmer takes digits or N, the sound
    // level stops at 5 and the monitor knows only M, C, E and V. They can only come from the setup
    // file.
    s.start(with_options(named_colour_setup(), {{2, "9"}, {6, "AB"}, {12, "7"}, {16, "Q"}}));
    s.edit(1);
    EXPECT_EQ(s.hm.screen.text_at(5, 46, 1), "9");
    EXPECT_EQ(s.hm.screen.text_at(13, 46, 2), "AB");
    // The 9 is passed on as it is, neither cut to the range of the field nor replaced by a
    // default.
    EXPECT_EQ(s.s().rt.colors.c2, 9);
    // AB is not a number of minutes, so the dimmer gets 0 while the field goes on showing the
    // text.
    EXPECT_EQ(s.s().rt.blanker.dimmer_minutes, 0);
    // Queued after the first edit has used up its script. The second edit starts again on screen
    // 1, and this key takes it to screen 2, where options 12 and 16 are shown.
    s.keys("<pgdn>");
    s.edit(1);
    EXPECT_EQ(s.hm.screen.text_at(3, 46, 1), "7");
    EXPECT_EQ(s.hm.screen.text_at(11, 46, 1), "Q");
}

}  // namespace
}  // namespace vk::test
