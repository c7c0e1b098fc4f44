/*
 * Drives the activity definition form of the utilities program with scripted keys and checks the
 * screen, the cursor and the files it leaves. Scripts choose item 4 of the menu, which opens the
 * form under a preview of the main menu; the next key closes the preview and, if it is an activity
 * letter, selects that activity. Many scripts stop in the middle of the form so that its state can
 * be read off the screen. The setup in stored has to reach the machine before a run, through
 * start() or, for tables of cases, through install_shell on a fresh machine.
 */
#include <gtest/gtest.h>

#include "framework/activities.h"
#include "framework/files/passwords.h"
#include "support/standard_scrambler.h"
#include "support/utilities_fixture.h"
#include "utilities/program.h"

namespace vk::test {
namespace {

// Enter and Esc arrive as characters with their ASCII codes, function and cursor keys as extended
// keys known by their scan code.
constexpr Key kEnter = Key::character(13);
constexpr Key kEsc = Key::character(27);
constexpr Key kF1 = Key::extended(scan::kF1);
constexpr Key kF5 = Key::extended(scan::kF5);
constexpr Key kF6 = Key::extended(scan::kF6);
constexpr Key kUp = Key::extended(scan::kUp);
constexpr Key kPgUp = Key::extended(scan::kPgUp);
constexpr Key kPgDn = Key::extended(scan::kPgDn);
constexpr Key kCtrlPgUp = Key::extended(scan::kCtrlPgUp);
constexpr Key kCtrlPgDn = Key::extended(scan::kCtrlPgDn);

// A: a single activity; B: a sub menu with two sub activities.
struct ActivityDefinition : UtilitiesFixture {
    // The stored setup on a machine whose main menu program is there to hand over to.
    void install_shell(HeadlessMachine& m) {
        // Writes stored as it stands at the call, so a test may change it beforehand without
        // calling start().
        write_host_file(m.vant_dir() / "VK5-B000.EXE", "m");
        write_setup(m, stored);
    }

    void SetUp() override {
        // Index 0 is activity A, and index 0 of subs is sub code 1, so B holds Chess, Go and Poker
        // under 1 to 3. Its codes 4 to 8 stay blank, and several tests rely on that.
        Activity& a = stored.activities[0];
        a.name = "Word Processing";
        a.sub_menu = "N";
        a.drive_path = "C:\\WP";
        a.command = "WP";
        Activity& b = stored.activities[1];
        b.name = "Games";
        b.sub_menu = "Y";
        b.subs[0] = {"Chess", "C:\\GAMES", "CHESS"};
        b.subs[1] = {"Go", "C:\\GAMES", "GO"};
        b.subs[2] = {"Poker", "C:\\CARDS", "POKER"};
        // Comes last because the records have to be filled in first; a test that changes stored
        // for this machine later calls start() again.
        start();
    }
    // Runs the program from its menu on the same machine, so files left by an earlier run of a
    // test are there for the next one.
    RunResult run() { return run_program(pc, utilities::run_utilities); }
    // Item 4, then a key that closes the preview.
    ScriptedKeyboard& open(std::string_view letter = "") {
        // Without a letter the preview stays open and the next key queued closes it. The keyboard
        // is returned so that a test can go on pressing keys in the same statement.
        pc.keys.type("4");
        if (!letter.empty()) pc.keys.type(letter);
        return pc.keys;
    }
    // The values of the form start at column 40, to the right of their labels.
    std::string field(int row, int width) const { return text(row, 40, width); }
    std::string area() const { return text(21, 40, 40); }
    // Cuts out the 40 columns that the message area shows, so a comparison covers the blanks
    // around the phrase too and would notice remains of a longer message.
    static std::string msg(std::string_view phrase) { return message_text(phrase).substr(6, 40); }
    // From the activity code on row 5, the first Enter goes to the name (row 7), the second to the
    // sub menu flag (9) and the third to the sub code (11). For activity A, whose sub code is 0,
    // the fourth skips to the drive:path (15), the fifth reaches the command (17) and the sixth
    // tries for the password (19).
    void enters(int n) {
        for (int i = 0; i < n; ++i) pc.keys.press(kEnter);
    }
};

TEST_F(ActivityDefinition, TheFormOpensUnderTheMainMenuPreview) {
    open();
    run();
    EXPECT_EQ(row(1), std::string(26, ' ') + "    ACTIVITY DEFINITION    " + std::string(21, ' ') +
                          "^CTRL ");
    // The first column holds the small diamond rather than a letter, so the comparison starts
    // behind it.
    EXPECT_EQ(row(3).substr(1),
              "VANTORIK Name ..................... = VANTORIK NAME" + std::string(28, ' '));
    EXPECT_EQ(row(5), " Main Menu Activity Code (A - X) ... = " + std::string(41, ' '));
    EXPECT_EQ(row(9), " " + centred("VANTORIK MAIN MENU", 78) + " ");
    EXPECT_EQ(row(11),
              "  A  Word Processing        I" + std::string(25, ' ') + "Q" + std::string(25, ' '));
    EXPECT_EQ(row(12).substr(0, 12), "  B  Games  ");
    EXPECT_EQ(row(17).substr(54), "W  Utilities" + std::string(14, ' '));
    EXPECT_EQ(row(18).substr(54), "X  Disk Operating System  ");
    EXPECT_EQ(attr(11, 6), make_attr(7, 0)) << "names in the message colours";
    EXPECT_EQ(attr(9, 40), make_attr(7, 1)) << "the heading in the title colours";
    EXPECT_EQ(attr(19, 40), make_attr(0, 3));
    EXPECT_EQ(area(), msg("Depress Any Key to Clear Main Menu"));
    EXPECT_EQ(attr(21, 45), make_attr(7, 0)) << "steady";
    // The legend and the hints belong to the form and remain in view beneath the preview.
    EXPECT_EQ(row(23).substr(39), "F05 View Main Menu  F01 Make Batch File  ");
    EXPECT_EQ(row(25).substr(39), "F06 View Sub Menu   ESC Exit" + std::string(13, ' '));
    EXPECT_EQ(row(21).substr(0, 36), "  For Prompt/Multiple Commands:     ");
    EXPECT_EQ(pc.screen.cursor_row(), 5);
    EXPECT_TRUE(pc.screen.cursor_visible()) << "on field 2 the cursor stays";
}

TEST_F(ActivityDefinition, ALetterClosesThePreviewAndSelectsThatActivity) {
    open("b");
    run();
    EXPECT_EQ(row(9).substr(1, 25), "Sub Menu (Y or N) .......") << "the form is back";
    // The letter was typed small and is taken as a capital.
    EXPECT_EQ(field(5, 1), "B");
    EXPECT_EQ(field(7, 21), "Games" + std::string(16, ' '));
    EXPECT_EQ(field(9, 1), "Y");
    // Selecting an activity with a sub menu leaves the sub code blank until one is chosen; moving
    // on to the later fields and making a batch file both wait for it.
    EXPECT_EQ(field(11, 1), " ");
    EXPECT_EQ(area(), msg("Message Line"));
}

TEST_F(ActivityDefinition, AnyOtherKeyOnlyClosesThePreview) {
    // The preview uses these keys up, whatever they do elsewhere: Esc does not leave the form, F5
    // does not bring the preview back and F6 does not open the sub menu view.
    for (Key k : {Key::character('1'), kF6, kF5, kEsc, kEnter}) {
        HeadlessMachine m;
        install_shell(m);
        m.keys.type("4").press(k);
        run_program(m, utilities::run_utilities);
        EXPECT_EQ(m.screen.text_at(9, 2, 25), "Sub Menu (Y or N) .......")
            << int(k.ch) << int(k.scan);
        EXPECT_EQ(m.screen.text_at(5, 40, 1), " ") << "nothing selected";
        EXPECT_EQ(m.screen.text_at(21, 40, 40), msg("Message Line"));
    }
}

TEST_F(ActivityDefinition, ThePreviewHidesTheCursorBelowTheActivityName) {
    open("a");
    enters(2);  // on the sub menu flag
    pc.keys.press(kF5);
    run();
    EXPECT_EQ(row(9), " " + centred("VANTORIK MAIN MENU", 78) + " ");
    EXPECT_FALSE(pc.screen.cursor_visible());

    // What counts is the row the cursor was on when F5 was pressed: from row 9 it is hidden, from
    // row 3 it stays.
    open("a").press(kUp).press(kF5);  // on the system name
    run();
    EXPECT_TRUE(pc.screen.cursor_visible());
}

TEST_F(ActivityDefinition, DefiningActivityAAndMakingItsBatchFile) {
    open("a");
    // The first letter typed into a field just entered clears the old contents, so "Writer" leaves
    // nothing of "Word Processing" behind. The n also sets the sub code to 0, and that lets the
    // second Enter skip the sub activity name.
    pc.keys.press(kEnter).type("Writer").press(kEnter).type("n");
    enters(2);  // field 5 holds 0: on to the drive:path
    // No A0.BAT exists yet, so F1 writes it without a question, using the values just typed. Esc
    // then leaves the form.
    pc.keys.type("c:\\apps\\wp").press(kEnter).type("wp /x").press(kF1).press(kEsc);
    run();
    EXPECT_EQ(text(3, 36, 10), "Sub Menu W") << "left through the form exit";
    // The drive:path takes capitals; the command keeps the letters it was typed in.
    EXPECT_EQ(host("A0.BAT"), "C:\r\nCD\\APPS\\WP\r\nwp /x\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n");
    const std::string setup_file = host("VK5-S001");
    // The expected text covers only the head of the file, from the system name to the line after
    // activity A's command, so the check does not depend on the other activities.
    const std::string defined =
        "\"VANTORIK NAME\"\r\n\"Writer\"\r\n\"N\"\r\n\"C:\\APPS\\WP\"\r\n\"wp /x\"\r\n\"\"\r\n";
    EXPECT_EQ(setup_file.substr(0, defined.size()), defined);
}

TEST_F(ActivityDefinition, FieldRules) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        // Where the expected text is read. This may be another row than the cursor's: choosing a
        // sub code on row 11 fills in the name on row 13.
        int row, col, width;
        std::string shown;
        // Checked in each case, because a refused move shows only in the cursor staying where it
        // was.
        int cursor_row;
    };
    // The cast keeps a character between 0 and 255 on hosts where char is signed.
    auto chars = [](std::string_view s) {
        std::vector<Key> v;
        for (char c : s) v.push_back(Key::character(static_cast<std::uint8_t>(c)));
        return v;
    };
    // The first list is taken by value, so it can be extended and returned without changing the
    // caller's, and calls can be nested.
    auto cat = [](std::vector<Key> a, const std::vector<Key>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Keys start with the preview open, so the first one closes it. Take "a sub code selects its
    // entry": b selects Games, three Enters lead over rows 7 and 9 to row 11, and 2 brings up "Go"
    // on row 13 while the cursor stays on 11. Code 8 is accepted although its entry is blank, 9
    // lies outside 0 to 8 and leaves the field blank. Enter on a blank sub code does not move on,
    // but with code 0 it goes straight to row 15.
    const std::vector<Case> cases = {
        {"main code only A to X", chars("y"), 5, 40, 1, " ", 5},
        {"N in field 4 gives sub code 0", cat(chars("b"), {kEnter, kEnter, Key::character('n')}),
         11, 40, 1, "0", 9},
        {"sub code 0 skips to the drive:path", cat(chars("a"), {kEnter, kEnter, kEnter, kEnter}),
         15, 40, 5, "C:\\WP", 15},
        {"a flag N takes only sub code 0",
         cat(chars("a"), {kEnter, kEnter, kEnter, Key::character('3')}), 11, 40, 1, "0", 11},
        {"a sub code selects its entry",
         cat(chars("b"), {kEnter, kEnter, kEnter, Key::character('2')}), 13, 40, 2, "Go", 11},
        {"sub code 8 selects its entry",
         cat(chars("b"), {kEnter, kEnter, kEnter, Key::character('8')}), 11, 40, 1, "8", 11},
        {"sub code 9 is refused", cat(chars("b"), {kEnter, kEnter, kEnter, Key::character('9')}),
         11, 40, 1, " ", 11},
        {"no field move past a blank sub code", cat(chars("b"), {kEnter, kEnter, kEnter, kEnter}),
         11, 40, 1, " ", 11},
        {"no move from field 2 without an activity", {kEnter}, 5, 40, 1, " ", 5},
        {"a quote is refused", cat(chars("a"), {kUp, Key::character('"')}), 3, 40, 13,
         "VANTORIK NAME", 3},
        {"names keep small letters", cat(chars("a"), {kEnter, Key::character('w')}), 7, 40, 2, "w ",
         7},
        // A host program's arguments are case-sensitive: the command stands as typed.
        {"a command keeps its letters as typed",
         cat(cat(chars("a"), {kEnter, kEnter, kEnter, kEnter, kEnter}), chars("ls -lA")), 17, 40, 7,
         "ls -lA ", 17},
        {"a drive:path takes capitals",
         cat(cat(chars("a"), {kEnter, kEnter, kEnter, kEnter}), chars("d:\\apps")), 15, 40, 8,
         "D:\\APPS ", 15},
        {"a sub activity's command keeps its letters",
         cat(cat(chars("b"), {kEnter, kEnter, kEnter, Key::character('1'), kEnter, kEnter, kEnter}),
             chars("bc -q")),
         17, 40, 6, "bc -q ", 17},
        {"V: the name can be typed", cat(chars("v"), {kEnter, Key::character('Q')}), 7, 40, 2, "Q ",
         7},
        {"V: its sub menu flag can be typed",
         cat(chars("v"), {kEnter, Key::character('Q'), kEnter, Key::character('y')}), 9, 40, 1, "Y",
         9},
        {"W1 runs VANT", cat(chars("w"), {kEnter, kEnter, kEnter, Key::character('1')}), 17, 40, 5,
         "VANT ", 11},
        {"W8 runs nothing", cat(chars("w"), {kEnter, kEnter, kEnter, Key::character('8')}), 17, 40,
         5, "     ", 11},
        {"X: the name cannot be typed", cat(chars("x"), {kEnter, Key::character('Q')}), 7, 40, 5,
         "Disk ", 7},
        {"W: sub activity names cannot be typed",
         cat(chars("w"),
             {kEnter, kEnter, kEnter, Key::character('2'), kEnter, Key::character('Q')}),
         13, 40, 7, "Options", 13},
        {"sub code 0 of a sub menu: no name",
         cat(chars("b"), {kEnter, kEnter, kEnter, Key::character('0'), kEnter}), 15, 40, 1, " ",
         15},
    };
    for (const Case& c : cases) {
        // A new machine for each case keeps what one case changed in the setup from reaching the
        // next.
        HeadlessMachine m;
        install_shell(m);
        m.keys.type("4");
        for (Key k : c.keys) m.keys.press(k);
        run_program(m, utilities::run_utilities);
        EXPECT_EQ(m.screen.text_at(c.row, c.col, c.width), c.shown) << c.name;
        EXPECT_EQ(m.screen.cursor_row(), c.cursor_row) << c.name;
    }
}

TEST_F(ActivityDefinition, CursorKeysMoveInTheBuiltInActivitiesFields) {
    const Key kRight = Key::extended(scan::kRight);
    const Key kHome = Key::extended(scan::kHome);
    const Key kEnd = Key::extended(scan::kEnd);
    const Key kDel = Key::extended(scan::kDel);
    struct Case {
        const char* name;
        std::vector<Key> keys;  // after "w" and Enter: the cursor is on W's name
        int cursor_col;
        std::string shown;
    } cases[] = {
        {"Home goes back to the first column", {kRight, kRight, kHome}, 40, "Utilities"},
        {"End is refused", {kRight, kEnd}, 41, "Utilities"},
        {"Del is refused", {kDel}, 40, "Utilities"},
    };
    // The column tells a move from a refusal: two Rights lead from 40 to 42 and Home back to 40,
    // while a refused End leaves the cursor on 41 after one Right. Del must not take a letter out
    // of a built-in name.
    for (const Case& c : cases) {
        HeadlessMachine m;
        install_shell(m);
        m.keys.type("4w");
        m.keys.press(kEnter);
        for (Key k : c.keys) m.keys.press(k);
        run_program(m, utilities::run_utilities);
        EXPECT_EQ(m.screen.cursor_row(), 7) << c.name;
        EXPECT_EQ(m.screen.cursor_col(), c.cursor_col) << c.name;
        EXPECT_EQ(m.screen.text_at(7, 40, 9), c.shown) << c.name;
    }
}

TEST_F(ActivityDefinition, TheFormsOwnKeysEndInsertModeFirst) {
    const Key kRight = Key::extended(scan::kRight);
    const Key kIns = Key::extended(scan::kIns);
    const Key kX = Key::character('x');
    struct Case {
        const char* name;
        const char* activity;
        std::vector<Key> keys;  // pressed on the system name's second letter in insert mode
        std::string name_shown;
    } cases[] = {
        {"the sub menu view opened and closed", "b", {kF6, kEnter}, "VANTORIK NAME "},
        {"a refused sub menu view", "v", {kF6, kX}, "VxNTORIK NAME "},
        {"the main menu preview", "b", {kF5, kF5, kX}, "VxNTORIK NAME "},
        {"make batch file", "b", {kF1, kX}, "VxNTORIK NAME "},
    };
    for (const Case& c : cases) {
        HeadlessMachine m;
        install_shell(m);
        m.keys.type("4").type(c.activity);
        // Up leads from the activity code on row 5 to the system name on row 3, and Right to its
        // second letter in column 41, where insert mode is turned on.
        m.keys.press(kUp).press(kRight).press(kIns);
        for (Key k : c.keys) m.keys.press(k);
        run_program(m, utilities::run_utilities);
        // Overwrite mode again: nothing is left reversed and a letter replaces the one under
        // the cursor.
        EXPECT_EQ(m.screen.cell(3, 41).attr, make_attr(7, 0)) << c.name;
        // The x takes the place of the A, which gives "VxNTORIK NAME" and a blank. Were insert
        // mode still on, the 14 columns would read "VxANTORIK NAME".
        EXPECT_EQ(m.screen.text_at(3, 40, 14), c.name_shown) << c.name;
    }
}

TEST_F(ActivityDefinition, PasswordFieldsNeedMaintenanceAndASystemPassword) {
    // Maintenance off: the command field is the last one reachable.
    open("a");
    // The sixth Enter is the one that would reach the password on row 19. It is refused, so the
    // cursor stays on the command.
    enters(6);
    run();
    EXPECT_EQ(pc.screen.cursor_row(), 17);
    EXPECT_EQ(area(), msg("Maintenance Disabled"));
    // Adding 16 to the foreground colour makes the text blink, unlike the steady 7 of the
    // preview's prompt.
    EXPECT_EQ(attr(21, 50), make_attr(16 + 7, 0));

    // Maintenance on but no system password: "Check System Password".
    pc.keys.type("3");
    open("a");
    enters(6);
    run();
    // Maintenance alone does not open the field: the same six Enters now end in a different
    // message because the setup has no system password.
    EXPECT_EQ(area(), msg("Check System Password"));

    // W1 and W3 lead to no password field.
    pc.keys.type("3");
    open("w");
    pc.keys.press(kEnter).press(kEnter).press(kEnter).type("1");
    enters(3);
    run();
    // Built-in W1 gets its own message where activity A was told to check the system password,
    // although maintenance was turned on in the same way.
    EXPECT_EQ(area(), msg("Activity Password is System Password"));
}

TEST_F(ActivityDefinition, APasswordTypedUnderMaintenanceIsMaskedAndWritten) {
    // The setup keeps the system password scrambled, while the keys give it in clear.
    stored.system_password = scramble("BOSS");
    start();
    pc.keys.type("3BOSS").press(kEnter);
    open("a");
    enters(6);
    // Esc leaves the form, and the password file read below is the one on the disk afterwards.
    pc.keys.type("ab c").press(kEsc);
    run();
    const PasswordTable t = parse_password_file(host("VK5-S002"));
    // The typed "ab c" is kept in capitals and filled with blanks to eight characters. Activities
    // count from 1 in password_index, and sub code 0 means the activity itself, so (1, 0) is A.
    EXPECT_EQ(t[password_index(1, 0)], "AB C    ");
    // The parser gives the password back, but the bytes on the disk must not show it.
    EXPECT_EQ(host("VK5-S002").find("AB C"), std::string::npos);

    // Entering the field again shows it masked.
    pc.keys.type("3BOSS").press(kEnter);
    open("a");
    enters(6);
    run();
    // Letters turn into asterisks and blanks stay blank, so "AB C" with its filling reads "** *"
    // and four blanks.
    EXPECT_EQ(field(19, 8), "** *    ");
    EXPECT_EQ(pc.screen.cursor_row(), 19);
}

TEST_F(ActivityDefinition, MakeBatchFileAsksBeforeOverwriting) {
    write_host_file(pc.vant_dir() / "A0.BAT", "OLD\r\n");
    open("a").press(kF1);
    run();
    // The script stops at the question, so this run shows the prompt and leaves the old file as it
    // was.
    EXPECT_EQ(area(), msg("Overwrite Existing File (Y or N) ?"));
    EXPECT_EQ(attr(21, 45), make_attr(16 + 7, 0));

    // The x is no answer and the question goes on waiting, so the n after it is still taken as the
    // reply.
    open("a").press(kF1).type("x").type("n");
    run();
    EXPECT_EQ(host("A0.BAT"), "OLD\r\n");
    EXPECT_EQ(area(), msg("Message Line"));

    // Esc counts as a no and goes no further: the form is still up with its idle message instead
    // of being left.
    open("a").press(kF1).press(kEsc);
    run();
    EXPECT_EQ(host("A0.BAT"), "OLD\r\n");
    EXPECT_EQ(area(), msg("Message Line")) << "Esc answers the question";

    open("a").press(kF1).type("y");
    run();
    EXPECT_EQ(host("A0.BAT"), "C:\r\nCD\\WP\r\nWP\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n");
}

TEST_F(ActivityDefinition, MakeBatchFileRefusals) {
    struct Case {
        const char* name;
        std::string letters;  // after the preview closes
        std::vector<Key> keys;
    };
    const std::vector<Case> cases = {
        {"no main activity", "", {kF1}},
        {"W is built in", "w", {kF1}},
        {"X is built in", "x", {kF1}},
        {"W1 is built in, though it runs VANT",
         "w",
         {kEnter, kEnter, kEnter, Key::character('1'), kF1}},
        {"X1 is built in", "x", {kEnter, kEnter, kEnter, Key::character('1'), kF1}},
        {"a sub menu with no sub activity chosen", "b", {kF1}},
        {"an entry without command", "b", {kEnter, kEnter, kEnter, Key::character('4'), kF1}},
    };
    // In the last case sub code 4 of B is blank in stored, so there is no command to put into a
    // file.
    for (const Case& c : cases) {
        HeadlessMachine m;
        install_shell(m);
        m.keys.type("4");
        m.keys.press(Key::character('1'));  // closes the preview
        m.keys.type(c.letters);
        for (Key k : c.keys) m.keys.press(k);
        run_program(m, utilities::run_utilities);
        EXPECT_EQ(m.screen.text_at(21, 40, 40), msg("Activity Definition Error")) << c.name;
        // The directory starts without batch files, so a count of 0 shows that a refusal writes
        // nothing under whatever name. The comparison adds 1 for each match.
        std::size_t bat = 0;
        for (const auto& e : std::filesystem::directory_iterator(m.vant_dir()))
            bat += e.path().extension() == ".BAT";
        EXPECT_EQ(bat, 0u) << c.name;
    }
}

TEST_F(ActivityDefinition, MakeBatchFileForTheFirstAndLastActivityAndSubActivity) {
    // Index 7 is sub code 8, the highest. Index 21 is V, the last activity that can have a batch
    // file made, since W and X are built in. No start() is needed here because install_shell
    // writes the changed setup to each machine.
    stored.activities[1].subs[7] = {"Bridge", "C:\\CARDS", "BRIDGE"};
    stored.activities[21] = Activity{"Video", "N", "D:\\VIDEO", "PLAY", {}};
    struct Case {
        const char* file;
        std::string letters;  // after the preview closes
        std::vector<Key> keys;
        std::string text;
    };
    // A file is named by the activity letter and the sub code, with 0 for an activity without a
    // sub menu. Video lies on D:, so its file changes to that drive first and still ends by going
    // back to C:\VANT.
    const std::vector<Case> cases = {
        {"A0.BAT", "a", {kF1}, "C:\r\nCD\\WP\r\nWP\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n"},
        {"V0.BAT", "v", {kF1}, "D:\r\nCD\\VIDEO\r\nPLAY\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n"},
        {"B1.BAT",
         "b",
         {kEnter, kEnter, kEnter, Key::character('1'), kF1},
         "C:\r\nCD\\GAMES\r\nCHESS\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n"},
        {"B8.BAT",
         "b",
         {kEnter, kEnter, kEnter, Key::character('8'), kF1},
         "C:\r\nCD\\CARDS\r\nBRIDGE\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n"},
    };
    for (const Case& c : cases) {
        HeadlessMachine m;
        install_shell(m);
        m.keys.type("4");
        m.keys.press(Key::character('1'));  // closes the preview
        m.keys.type(c.letters);
        for (Key k : c.keys) m.keys.press(k);
        run_program(m, utilities::run_utilities);
        EXPECT_EQ(read_host_file(m.vant_dir() / c.file), c.text) << c.file;
        EXPECT_EQ(m.screen.text_at(21, 40, 40), msg("Message Line")) << c.file;
    }
}

TEST_F(ActivityDefinition, TheSubMenuView) {
    open("b").press(kF6);
    run();
    const std::string l = " ";
    EXPECT_EQ(row(15), " " + std::string(34, ' ') + "SUB MENU B" + std::string(34, ' ') + " ");
    EXPECT_EQ(attr(15, 2), make_attr(7, 1));
    // Entry n stands on row 16 + n, and the brackets mark the one that the keys act on.
    EXPECT_EQ(row(17), "  [1] Chess" + std::string(37, ' ') + " PG\x18\x19  Activity Select [ ]" +
                           std::string(6, ' '));
    EXPECT_EQ(row(18).substr(0, 10), "   2  Go  ");
    EXPECT_EQ(row(19).substr(48), "^PG\x18\x19  Activity Move \x18\x19" + std::string(9, ' '));
    EXPECT_EQ(row(21).substr(48), "ENTER  Clear Sub Menu" + std::string(11, ' '));
    EXPECT_EQ(text(23, 49, 30), "         Message Line         ");
    EXPECT_EQ(attr(23, 49), make_attr(7, 1)) << "legend keys in the title colours";
    EXPECT_EQ(attr(17, 56), make_attr(7, 0));
    // The bracket marker takes over from the cursor, which comes back when the view closes.
    EXPECT_FALSE(pc.screen.cursor_visible());

    // PgUp wraps to 8; Esc closes and selects the marked sub activity.
    open("b").press(kF6).press(kPgUp).press(kPgUp).press(kPgDn);
    run();
    // The marker goes from 1 to 8, then 7, then 8 again; 16 + 8 gives row 24.
    EXPECT_EQ(text(24, 3, 3), "[8]");
    // Two PgDn lead from 1 to 3. Esc closes the view and not the form, which takes over Poker's
    // fields and puts the cursor on the sub code.
    open("b").press(kF6).press(kPgDn).press(kPgDn).press(kEsc);
    run();
    EXPECT_EQ(field(11, 1), "3");
    EXPECT_EQ(field(13, 5), "Poker");
    EXPECT_EQ(field(15, 8), "C:\\CARDS");
    EXPECT_EQ(pc.screen.cursor_row(), 11);
    EXPECT_TRUE(pc.screen.cursor_visible());
}

TEST_F(ActivityDefinition, TheViewOpensOnTheChosenSubActivity) {
    // Code 6 has no entry, yet the view opens with its marker there, on row 16 + 6 = 22.
    open("b").press(kEnter).press(kEnter).press(kEnter).type("6").press(kF6);
    run();
    EXPECT_EQ(text(22, 3, 3), "[6]");
}

TEST_F(ActivityDefinition, SubMenuSelectionError) {
    // Activity A has no sub menu, W is built in although it has sub codes, and the empty string
    // leaves no activity selected.
    for (std::string letters : {"a", "w", ""}) {
        HeadlessMachine m;
        install_shell(m);
        m.keys.type("4").press(Key::character('1')).type(letters).press(kF6);
        run_program(m, utilities::run_utilities);
        EXPECT_EQ(m.screen.text_at(21, 40, 40), msg("Sub Menu Selection Error")) << letters;
        // The view puts its heading on row 15, so the form's own label still standing there shows
        // that it did not open.
        EXPECT_EQ(m.screen.text_at(15, 2, 10), "Drive:Path") << "nothing drawn";
    }
}

TEST_F(ActivityDefinition, MonochromeLegendColours) {
    stored.option(16) = "M";
    start();
    open("b").press(kF6);
    run();
    // TheSubMenuView finds this same cell in (7, 1), so the difference comes from option 16.
    EXPECT_EQ(attr(17, 49), make_attr(0, 3));
}

TEST_F(ActivityDefinition, LegendColoursOfEachMonitor) {
    struct Case {
        const char* monitor;
        std::uint8_t legend_key;
    } cases[] = {
        {"M", make_attr(0, 3)},  // C4 on C5
        {"C", make_attr(0, 3)},
        {"E", make_attr(7, 1)},  // C1 on C2
        {"V", make_attr(7, 1)},
    };
    for (const Case& c : cases) {
        // The option has to be set before start(), since the legend colours follow the setup that
        // the program finds on the machine.
        stored.option(16) = c.monitor;
        start();
        open("b").press(kF6);
        run();
        EXPECT_EQ(attr(17, 49), c.legend_key) << "monitor " << c.monitor;
    }
}

TEST_F(ActivityDefinition, MovingASubActivityTakesItsPasswordAndBatchFile) {
    PasswordTable t = blank_passwords();
    // The index (2, 2) means B's second sub activity, Go. The password, B2.BAT and the marker
    // after one PgDn thus all belong to the same entry, and a password fills eight characters.
    t[password_index(2, 2)] = "GOPASS  ";
    write_host_file(pc.vant_dir() / "VK5-S002", format_password_file(t));
    write_host_file(pc.vant_dir() / "B2.BAT", "go\r\n");
    restart();
    open("b").press(kF6).press(kPgDn).press(kCtrlPgDn);
    run();
    // Go and Poker have changed places, and the marker went along with the entry that was moved,
    // ready for another move.
    EXPECT_EQ(text(18, 3, 10), " 2  Poker ");
    EXPECT_EQ(text(19, 3, 10), "[3] Go    ");
    EXPECT_EQ(text(23, 49, 30), "         Message Line         ");
    EXPECT_TRUE(exists("B3.BAT"));
    EXPECT_FALSE(exists("B2.BAT"));
    // The setup and the passwords are written with the move, the view still open, and
    // leaving the form keeps them so.
    for (const bool left : {false, true}) {
        // The first pass checks the files of the run above, whose keys ended inside the view. The
        // second opens the view again in a new run, closes it with one Esc and leaves the form
        // with another, which must not write older values back.
        if (left) {
            open("b").press(kF6).press(kEsc).press(kEsc);
            run();
        }
        const std::string setup_file = host("VK5-S001");
        // An entry is written as name, drive:path and command, so Poker's three lines directly
        // before "Go" show the new order.
        EXPECT_NE(setup_file.find("\"Poker\"\r\n\"C:\\CARDS\"\r\n\"POKER\"\r\n\"Go\"\r\n"),
                  std::string::npos)
            << left;
        const PasswordTable after = parse_password_file(host("VK5-S002"));
        EXPECT_EQ(after[password_index(2, 3)], "GOPASS  ") << left;
        // Poker had no password, and its blank one has moved to place 2. A copy instead of an
        // exchange would have left GOPASS here too.
        EXPECT_EQ(after[password_index(2, 2)], "        ") << left;
    }
}

TEST_F(ActivityDefinition, MovesAtTheEdgesAreRefused) {
    // The marker wraps around but a move does not: Ctrl-PgUp on place 1 leaves Chess there and
    // does not carry it to 8.
    open("b").press(kF6).press(kCtrlPgUp);
    run();
    EXPECT_EQ(text(17, 3, 10), "[1] Chess ");
    // Tones add up over the runs of a test, so the second run is judged by the difference.
    const auto before = tones_without_clicks().size();
    // PgUp wraps the marker to 8, from where Ctrl-PgDn has nowhere to go; F5 is refused while the
    // view is open.
    open("b").press(kF6).press(kPgUp).press(kCtrlPgDn).press(kF5);
    run();
    EXPECT_EQ(text(24, 3, 3), "[8]");
    EXPECT_GE(tones_without_clicks().size(), before + 3) << "prompt tones for both refusals";
}

TEST_F(ActivityDefinition, MovesOntoTheFirstAndLastPlace) {
    // Index 6 is code 7. Code 8 stays blank, so this also moves an entry onto an empty place, and
    // place 7 is blank afterwards.
    stored.activities[1].subs[6] = {"Bridge", "C:\\CARDS", "BRIDGE"};
    start();
    open("b").press(kF6).press(kPgUp).press(kPgUp).press(kCtrlPgDn);
    run();
    EXPECT_EQ(text(24, 3, 10), "[8] Bridge") << "7 down to 8";
    EXPECT_EQ(text(23, 3, 10), " 7        ");
    // The move of the first run is kept on the disk, but it touched only places 7 and 8, so Chess
    // and Go still stand as SetUp left them.
    open("b").press(kF6).press(kPgDn).press(kCtrlPgUp);
    run();
    EXPECT_EQ(text(17, 3, 10), "[1] Go    ") << "2 up to 1";
    EXPECT_EQ(text(18, 3, 10), " 2  Chess ");
}

TEST_F(ActivityDefinition, TheViewOpensOnTheFirstAndLastSubActivity) {
    for (const char digit : {'1', '8'}) {
        HeadlessMachine m;
        install_shell(m);
        m.keys.type("4b");
        m.keys.press(kEnter).press(kEnter).press(kEnter).press(Key::character(digit)).press(kF6);
        run_program(m, utilities::run_utilities);
        // The digit's distance from '0' gives rows 17 and 24, the two ends of the list.
        const int row = 16 + (digit - '0');
        EXPECT_EQ(m.screen.text_at(row, 3, 3), std::string("[") + digit + "]") << digit;
    }
}

TEST_F(ActivityDefinition, AMoveWhoseBatchFilesCannotFollowIsUndone) {
    write_host_file(pc.vant_dir() / "B1.BAT", "chess\r\n");
    write_host_file(pc.vant_dir() / "B2.BAT", "go\r\n");
    // Both batch files exist, so they have to exchange names, which takes more than one rename.
    // The failure therefore comes when the exchange has already begun.
    pc.disk.faults().failing_rename = 2;
    open("b").press(kF6).press(kCtrlPgDn);
    run();
    // Entries and files have to stay in step: with the entries moved and the files not, B1.BAT
    // would run Chess from the place that shows Go.
    EXPECT_EQ(text(17, 3, 10), "[1] Chess ") << "entries and marker back";
    EXPECT_EQ(text(18, 3, 10), " 2  Go    ");
    EXPECT_EQ(host("B1.BAT"), "chess\r\n");
    EXPECT_EQ(host("B2.BAT"), "go\r\n");
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// Activity B's second sub activity chosen; "*" stands for the small diamond (character 4).
constexpr const char* kScreenSubActivity[25] = {
    "                              ACTIVITY DEFINITION                         ^CTRL ",
    "                                                                                ",
    "*VANTORIK Name ..................... = VANTORIK NAME                            ",
    "                                                                                ",
    " Main Menu Activity Code (A - X) ... = B                                        ",
    "                                                                                ",
    "*Main Menu Activity Name ........... = Games                                    ",
    "                                                                                ",
    " Sub Menu (Y or N) ................. = Y                                        ",
    "                                            Code = 0 If No Sub Menu             ",
    " Sub Menu Activity Code (0 - 8) .... = 2    Code = 0 If Menu Password           ",
    "                                                                                ",
    "*Sub Menu Activity Name ............ = Go                                       ",
    "                                                                                ",
    " Drive:Path ........................ = C:\\GAMES                                 ",
    "                                                                                ",
    " Command or Program ................ = GO                                       ",
    "                                                                                ",
    " Menu/Activity Password ............ =           Maintenance Disabled           ",
    "                                                                                ",
    "  For Prompt/Multiple Commands:                      Message Line               ",
    "                                                                                ",
    "  Depress F01 Key then ESC Key.        F05 View Main Menu  F01 Make Batch File  ",
    "  Select Batch File Maintenance.                                                ",
    "  See Batch File Maintenance Help.     F06 View Sub Menu   ESC Exit             ",
};

TEST_F(ActivityDefinition, TheWholeFormWithASubActivityChosen) {
    open("b").press(kEnter).press(kEnter).press(kEnter).type("2");
    run();
    // Screen rows count from 1 and the table from 0, hence r - 1 below.
    for (int r = 1; r <= 25; ++r) {
        // A copy of the row is changed, so the diamond can be compared as "*" while the screen
        // stays as it is.
        std::string t = row(r);
        for (char& c : t) {
            if (c == 4) c = '*';
        }
        EXPECT_EQ(t, kScreenSubActivity[r - 1]) << "row " << r;
    }
    EXPECT_EQ(attr(1, 75), make_attr(7, 1)) << "^CTRL in the title colours";
    EXPECT_EQ(attr(13, 40), make_attr(7, 0)) << "fields in the message colours";
    EXPECT_EQ(attr(23, 40), make_attr(7, 1)) << "legend key";
    // Column 43 is the blank right behind "F05", so the legend changes colour directly after the
    // key's name.
    EXPECT_EQ(attr(23, 43), make_attr(0, 3)) << "legend meaning";
    EXPECT_EQ(attr(21, 2), make_attr(7, 1)) << "hint lines";
    // Choosing the 2 filled in the fields below but did not move the cursor off the sub code.
    EXPECT_EQ(pc.screen.cursor_row(), 11);
}

}  // namespace
}  // namespace vk::test
