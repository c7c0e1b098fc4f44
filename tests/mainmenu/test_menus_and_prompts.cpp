/*
 * Drives the main menu with scripted keys and checks what a choice leads to: a sub menu, a launch,
 * a blanked screen, or a prompt for an identification or a password. A run lasts until the program
 * hands over, ends or has no more keys, and the test then reads the launches, tones, log and
 * screen it left. The password tests write the password file before the run, from the same setup
 * that the menu will read.
 */
#include <gtest/gtest.h>

#include "framework/files/passwords.h"
#include "framework/menu.h"
#include "mainmenu/main_menu_fixture.h"
#include "support/standard_scrambler.h"

namespace vk::test {
namespace {

TEST(MainMenuKeys, EmptyEntriesAndOtherKeysOnlySoundThePromptTone) {
    MainMenuPc m;
    m.pc.keys.type("q1!");  // Q has no name; digits and signs mean nothing here
    m.run();
    EXPECT_TRUE(m.pc.programs.launches.empty());
    EXPECT_EQ(m.prompt_tones(), 4u);  // the menu's own and one per refused key
    EXPECT_EQ(m.pc.screen.text_at(3, 36, 9), "Main Menu");
}

TEST(MainMenuKeys, ASubMenuShowsItsEntriesRunsOneAndGoesBack) {
    MainMenuPc m;
    m.pc.keys.type("b");
    m.run();
    EXPECT_EQ(m.pc.screen.row_text(1), centred("Accounts", 80));
    EXPECT_EQ(m.pc.screen.text_at(3, 37, 8), "Sub Menu");
    EXPECT_EQ(m.pc.screen.text_at(5, 3, 10), " 1  Ledger");
    // The fixture names entry 1 alone, and an entry without a name leaves its row blank.
    EXPECT_EQ(m.pc.screen.text_at(7, 3, 10), std::string(10, ' '));
    EXPECT_EQ(m.pc.screen.text_at(21, 3, 21), "ESC Exit to Main Menu");
    EXPECT_EQ(m.pc.screen.cell(10, 1).ch, 221);

    MainMenuPc refused;
    refused.pc.keys.type("b29");
    refused.run();
    EXPECT_TRUE(refused.pc.programs.launches.empty());
    // The main menu and the sub menu give one tone each as they appear. The other two are for 2,
    // which has no name here, and 9, which lies past the last entry.
    EXPECT_EQ(refused.prompt_tones(), 4u);

    MainMenuPc runs;
    runs.options("Y", "N", "N", "", "Y");
    runs.pc.keys.type("b1");
    runs.run();
    ASSERT_EQ(runs.pc.programs.launches.size(), 1u);
    EXPECT_EQ(runs.log().substr(0, 2), "B1");
    EXPECT_EQ(runs.pc.screen.text_at(3, 36, 9), "Main Menu");  // back at the main menu

    MainMenuPc back;
    back.pc.keys.type("b\x1b");
    back.run();
    EXPECT_EQ(back.pc.screen.text_at(3, 36, 9), "Main Menu");
}

TEST(MainMenuKeys, TheFirstAndLastOfEachRangeCanBeChosen) {
    const std::string batch = "C:\r\nCD\\WORK\r\nMARK\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n";
    struct Case {
        const char* keys;
        const char* logged;  // the codes of the activity line
    } cases[] = {
        {"a", "A0"}, {"v", "V0"}, {"b1", "B1"}, {"b8", "B8"}, {"d1", "D1"}, {"d8", "D8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        MainMenuPc m;
        m.options("Y", "N", "N", "", "Y");
        // The arrays count from 0: subs[7] is digit 8, activities[3] is D and activities[21] is V.
        m.setup.activities[1].subs[7] = SubActivity{"Payroll", "C:\\WORK", "MARK"};
        // An activity that opens a sub menu has no folder or command of its own; those belong to
        // its entries.
        m.setup.activities[3] = Activity{"Tools", "Y", "", "", {}};
        m.setup.activities[3].subs[0] = SubActivity{"Editor", "C:\\WORK", "MARK"};
        m.setup.activities[3].subs[7] = SubActivity{"Compiler", "C:\\WORK", "MARK"};
        m.setup.activities[21] = Activity{"Video", "N", "C:\\WORK", "MARK", {}};
        // The fixture has written A0.BAT and B1.BAT already, so these four complete the set the
        // cases need.
        for (const char* name : {"B8.BAT", "D1.BAT", "D8.BAT", "V0.BAT"}) m.write(name, batch);
        m.pc.keys.type(c.keys);
        m.run();
        ASSERT_EQ(m.pc.programs.launches.size(), 1u);
        // The log starts with the code of the activity's start line: the letter, then 0 for the
        // activity itself or the digit of the sub menu entry.
        EXPECT_EQ(m.log().substr(0, 2), c.logged);
    }

    MainMenuPc shown;
    shown.setup.activities[1].subs[7] = SubActivity{"Payroll", "C:\\WORK", "MARK"};
    shown.setup.activities[21] = Activity{"Video", "N", "C:\\WORK", "MARK", {}};
    shown.run();
    EXPECT_EQ(shown.pc.screen.text_at(14, 43, 8), "V  Video") << "V on the menu";
    // The first run stopped at the menu for want of keys. This key is for a second run on the same
    // PC, which starts again from the main menu.
    shown.pc.keys.type("b");
    shown.run();
    EXPECT_EQ(shown.pc.screen.text_at(menu_item_row(1), 3, 10), " 1  Ledger");
    EXPECT_EQ(shown.pc.screen.text_at(menu_item_row(8), 3, 11), " 8  Payroll");
}

TEST(MainMenuKeys, F10BlanksTheMenuAndBringsItBack) {
    MainMenuPc m;
    m.pc.keys.extended(scan::kF10);
    m.run();
    EXPECT_EQ(m.pc.screen.row_text(3), std::string(80, ' '));
    // Blanking changes the colours as well as the text: the cell has both foreground and
    // background 0.
    EXPECT_EQ(m.pc.screen.cell(3, 36).attr, make_attr(0, 0));

    MainMenuPc back;
    back.pc.keys.extended(scan::kF10).extended(scan::kF10);
    back.run();
    EXPECT_EQ(back.pc.screen.text_at(3, 36, 9), "Main Menu");
}

TEST(MainMenuKeys, WStartsTheUtilities) {
    MainMenuPc m;
    m.pc.keys.type("w");
    const RunResult r = m.run();
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B010.EXE");
}

TEST(MainMenuKeys, TheIdentificationPrompt) {
    MainMenuPc m;
    m.options("Y", "N", "2", "", "N");
    m.pc.keys.type("a");
    m.run();
    // The setup holds the name as Word Processing; the prompt's title shows it in capitals.
    EXPECT_EQ(m.pc.screen.row_text(1), centred("WORD PROCESSING", 80));
    EXPECT_EQ(m.pc.screen.text_at(3, 1, 39), " Activity Identification ........... = ");
    EXPECT_EQ(m.pc.screen.text_at(3, 56, 25), "       Message Line      ");
    EXPECT_EQ(m.pc.screen.row_text(25),
              "              Depress Enter Key to Continue or Escape Key to Exit               ");
    EXPECT_EQ(m.pc.screen.cursor_row(), 3);
    // The label fills columns 1 to 39, so the cursor waits in column 40, the first of the field.
    EXPECT_EQ(m.pc.screen.cursor_col(), 40);

    MainMenuPc required;
    required.options("Y", "N", "2", "", "N");
    // Return on an empty field is refused when the identification is required, and the reason
    // replaces the words on the message line.
    required.pc.keys.type("a\r");
    required.run();
    EXPECT_EQ(required.pc.screen.text_at(3, 56, 25), " Identification Required ");
    EXPECT_TRUE(attr_blink(required.pc.screen.cell(3, 60).attr));
}

// A system password "BOSS", and "SECRET" on activity A, on B's menu, on W and on X.
struct WithPasswords : MainMenuPc {
    // The system password must be in the setup before write_password_file is given that setup. It
    // is padded to eight characters before it is scrambled, so four letters are followed by four
    // blanks.
    explicit WithPasswords(const char* system = "BOSS") {
        setup.system_password = scramble(fit(system, 8));
        PasswordTable table = blank_passwords();
        // Activities are counted from 1 here, so these are A, B, W and X. Entry 0 is the
        // activity's own password, not that of a sub menu entry.
        for (int activity : {1, 2, 23, 24}) {
            table[static_cast<std::size_t>(password_index(activity, 0))] = fit("SECRET", 8);
        }
        write_password_file(pc.disk, setup, table);
    }
};

TEST(MainMenuPasswords, AnEntryWithAPasswordAsksForItFirst) {
    struct Case {
        const char* name;
        const char* system;
        // A refused password stays in the field, so five backspaces remove its five letters before
        // the right one is typed. After Esc at B's prompt the 1 reaches the main menu, where
        // digits mean nothing. That literal is split because the 1 would otherwise be read as part
        // of the hex escape.
        const char* keys;
        bool runs;
    } cases[] = {
        {"the right password", "BOSS", "asecret\r", true},
        {"a wrong one, then the right one", "BOSS", "awrong\r\b\b\b\b\bsecret\r", true},
        {"Esc leaves the prompt", "BOSS", "a\x1b", false},
        {"the sub menu's password", "BOSS", "bsecret\r1", true},
        {"the sub menu stays closed on Esc", "BOSS",
         "b\x1b"
         "1",
         false},
        {"a system password beginning with * switches them off", "*BOSS", "a", true},
        {"X asks too", "BOSS", "xsecret\r5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithPasswords m(c.system);
        m.pc.keys.type(c.keys);
        m.run();
        EXPECT_EQ(m.pc.programs.launches.size(), c.runs ? 1u : 0u);
    }

    WithPasswords asked;
    asked.pc.keys.type("a");
    asked.run();
    EXPECT_EQ(asked.pc.screen.row_text(1), centred("WORD PROCESSING", 80));
    EXPECT_EQ(asked.pc.screen.text_at(3, 2, 22), "Menu/Activity Password");

    WithPasswords utilities;
    utilities.pc.keys.type("wsecret\r");
    const RunResult r = utilities.run();
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B010.EXE");
}

// A password on one entry alone: the first and last activity, the first and last sub
// activity.
TEST(MainMenuPasswords, EachEntryAsksForItsOwnPassword) {
    const std::string batch = "C:\r\nCD\\WORK\r\nMARK\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n";
    struct Case {
        // Activities count from 1 and entry 0 is the activity itself: 22 with 0 is V, and 2 with 8
        // is the eighth entry of B's menu.
        int activity, entry;
        const char* choice;
    } cases[] = {{1, 0, "a"}, {22, 0, "v"}, {2, 1, "b1"}, {2, 8, "b8"}};
    for (const Case& c : cases) {
        // Both halves are needed. Without the password the run must stop at the prompt and launch
        // nothing; with it the same choice must launch one program.
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(c.choice) + (typed ? " with the password" : " alone"));
            MainMenuPc m;
            m.setup.system_password = scramble(fit("BOSS", 8));
            m.setup.activities[1].subs[7] = SubActivity{"Payroll", "C:\\WORK", "MARK"};
            m.setup.activities[21] = Activity{"Video", "N", "C:\\WORK", "MARK", {}};
            m.write("B8.BAT", batch);
            m.write("V0.BAT", batch);
            PasswordTable table = blank_passwords();
            // The rest of the table stays blank, so a prompt can come from this entry's password
            // alone.
            table[static_cast<std::size_t>(password_index(c.activity, c.entry))] = fit("SECRET", 8);
            write_password_file(m.pc.disk, m.setup, table);
            // The sub menu's own entry has no password: its digit follows at once.
            const std::string choice = c.choice;
            m.pc.keys.type(choice);
            if (typed) m.pc.keys.type("secret\r");
            m.run();
            EXPECT_EQ(m.pc.programs.launches.size(), typed ? 1u : 0u);
            if (!typed) {
                EXPECT_EQ(m.pc.screen.text_at(3, 2, 22), "Menu/Activity Password");
            }
        }
    }
}

}  // namespace
}  // namespace vk::test
