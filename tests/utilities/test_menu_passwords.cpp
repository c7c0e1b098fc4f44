/*
 * Checks which items of Sub Menu W ask for a password, what the right, wrong or missing password
 * leads to, and how the system password is kept on disk. start_with puts a setup file and a
 * password file on the headless machine and starts the state from them. Keys are then queued and
 * played by run(), which starts the program at the menu again each time, while the files stay as
 * the last run left them. The later tests change the password in the configuration form and read
 * both files back.
 */
#include <gtest/gtest.h>

#include "framework/activities.h"
#include "framework/files/passwords.h"
#include "support/screen_picture.h"
#include "support/standard_scrambler.h"
#include "support/utilities_fixture.h"
#include "utilities/program.h"

namespace vk::test {
namespace {

constexpr Key kEnter = Key::character(13);
constexpr Key kEsc = Key::character(27);

// The utilities with a system password (and W2, W4, W7 passwords) stored as the program
// stores them.
struct MenuPasswords : UtilitiesFixture {
    // Left empty because the stored setup and the password file must be in place before start()
    // reads them; each test starts the state itself.
    void SetUp() override {}
    void start_with(std::string_view system_password) {
        stored.system_password =
            is_blank(system_password) ? std::string(8, ' ') : scramble(system_password);
        PasswordTable t = blank_passwords();
        t[password_index(kActivityWNumber, 2)] = "OPT     ";
        t[password_index(kActivityWNumber, 4)] = "DEF     ";
        t[password_index(kActivityWNumber, 7)] = "LIST    ";
        // The table is written with no entry for W1, the place of the system password.
        write_host_file(pc.vant_dir() / "VK5-S002", format_password_file(t));
        start();
    }
    RunResult run() { return run_program(pc, utilities::run_utilities); }
    std::string title() const { return row(1); }
};

TEST_F(MenuPasswords, ItemOneAsksForTheSystemPasswordWrongThenRight) {
    start_with("BOSS");
    pc.keys.type("1").type("guess").press(kEnter);
    run();
    EXPECT_EQ(title(), std::string(26, ' ') + "       CONFIGURATION       " + std::string(27, ' '));
    EXPECT_EQ(text(3, 2, 38), "System Password ................... = ");
    EXPECT_EQ(text(3, 49, 31), "        Password Error         ");

    // The run starts at the menu again, so the wrong password is given once more before it is
    // corrected.
    pc.keys.type("1").type("guess").press(kEnter);
    // Five backspaces remove the five letters of "guess".
    for (int i = 0; i < 5; ++i) pc.keys.press(Key::character(8));
    // Small letters are accepted for BOSS, since typed letters become capitals.
    pc.keys.type("boss").press(kEnter);
    run();
    EXPECT_EQ(title(), std::string(26, ' ') + "       CONFIGURATION       " + std::string(27, ' '));
    EXPECT_EQ(text(15, 2, 10), "Drive:Path") << "the configuration form is open";
    // Giving the system password at item 1 also switches maintenance on.
    EXPECT_EQ(text(19, 49, 22), " Maintenance Enabled  ");
    EXPECT_EQ(pc.screen.cursor_row(), 15);
}

TEST_F(MenuPasswords, AMachineWithAKeyOfItsOwnReadsAndWritesWithIt) {
    const ScramblerKey own{{3, 1, 4, 8, 2, 6, 5, 7}, 9};
    // The key has to be set before start(), which already unscrambles the files with it.
    pc.machine().scrambler = own;
    // The call names vk::scramble and passes the key, unlike the one-argument scramble used
    // elsewhere in these tests.
    stored.system_password = vk::scramble("BOSS", own);
    PasswordTable t = blank_passwords();
    t[password_index(kActivityWNumber, 2)] = "OPT     ";
    write_host_file(pc.vant_dir() / "VK5-S002", vk::format_password_file(t, own));
    start();
    EXPECT_EQ(st->setup.system_password, "BOSS    ");
    EXPECT_EQ(st->passwords[password_index(kActivityWNumber, 2)], "OPT     ");
    pc.keys.type("1").type("BOSS").press(kEnter).press(kEsc);
    run();
    EXPECT_NE(host("VK5-S001").find("\"" + vk::scramble("BOSS", own) + "\"\r\n"), std::string::npos)
        << "the setup file keeps the system password in the machine's key";
}

TEST_F(MenuPasswords, EscapingThePromptRedrawsTheMenu) {
    start_with("BOSS");
    pc.keys.type("1").press(kEsc);
    run();
    EXPECT_EQ(text(3, 36, 10), "Sub Menu W");
    // Leaving the prompt with Esc must not switch maintenance on.
    EXPECT_EQ(text(9, 48, 31), " Password Maintenance Disabled ");
}

TEST_F(MenuPasswords, ItemThreeSwitchesOnWithTheSystemPasswordAndOffWithout) {
    start_with("BOSS");
    pc.keys.type("3");
    run();
    EXPECT_EQ(title(), std::string(26, ' ') + "ENABLE PASSWORD MAINTENANCE" + std::string(27, ' '));
    // Maintenance is off again at the start of each run, so every sequence here begins by
    // switching it on with 3 and the password.
    pc.keys.type("3BOSS").press(kEnter);
    run();
    EXPECT_EQ(text(9, 7, 40), "Disable Password Maintenance ...........");
    EXPECT_EQ(text(9, 48, 31), " Password Maintenance Enabled  ");

    // The second 3 is not followed by a password: switching off needs none.
    pc.keys.type("3BOSS").press(kEnter).type("3");
    run();
    EXPECT_EQ(text(9, 7, 40), "Enable Password Maintenance ............") << "off: never asked";

    // Item 1 with maintenance on asks nothing.
    pc.keys.type("3BOSS").press(kEnter).type("1");
    run();
    EXPECT_EQ(text(15, 2, 10), "Drive:Path");
}

TEST_F(MenuPasswords, GuardedItemsAskForTheirOwnPassword) {
    start_with("BOSS");
    pc.keys.type("4");
    run();
    // The 19 letters leave 61 columns, 31 on the left and 30 on the right. The 27 letters of the
    // system password prompts leave 53, split the other way as 26 and 27.
    EXPECT_EQ(title(), std::string(31, ' ') + "ACTIVITY DEFINITION" + std::string(30, ' '));
    EXPECT_EQ(text(3, 2, 38), "Menu/Activity Password ............ = ")
        << "the item's name, in capitals, heads the prompt (right blanks rounded down)";

    // DEF is the password of W4 itself; the system password is not needed for it.
    pc.keys.type("4DEF").press(kEnter);
    run();
    EXPECT_EQ(text(9, 2, 78), centred("VANTORIK MAIN MENU", 78)) << "the form with its preview";

    // Item 2 ends this program and names the next one to start, so the result is found in next and
    // not on the screen.
    pc.keys.type("2OPT").press(kEnter);
    auto r = run();
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B002.EXE");

    pc.keys.type("6");  // W6 has no password
    r = run();
    ASSERT_TRUE(r.next);
    EXPECT_EQ(r.next->dos_path, "C:\\VANT\\VK5-B006.EXE");
}

TEST_F(MenuPasswords, AStarSwitchesTheActivityPasswordsOff) {
    // The star switches off the passwords of the activities only. It is still part of a system
    // password, which item 1 goes on asking for.
    start_with("*BOSS");
    pc.keys.type("2");
    auto r = run();
    ASSERT_TRUE(r.next) << "W2's password is not asked";
    pc.keys.type("1");
    run();
    EXPECT_EQ(text(3, 2, 38), "System Password ................... = ") << "item 1 still asks";
}

TEST_F(MenuPasswords, NoSystemPasswordNothingIsAsked) {
    // start_with still writes the passwords of W2, W4 and W7, so the password file is not empty
    // although the system password is blank.
    start_with("");
    pc.keys.type("1");
    run();
    EXPECT_EQ(text(15, 2, 10), "Drive:Path");
    pc.keys.press(kEsc).type("2");
    EXPECT_TRUE(run().next) << "no password active";
}

TEST_F(MenuPasswords, ItemEightOnlySoundsThePromptTone) {
    start_with("");
    pc.keys.type("8");
    run();
    // One tone for the menu's first prompt and one more after item 8.
    EXPECT_EQ(tones_without_clicks().size(), 2u);
    EXPECT_EQ(text(3, 36, 10), "Sub Menu W");
}

TEST_F(MenuPasswords, ItemEightWithAPasswordGoesBackToTheMenuScreen) {
    // Sets up the files by hand because start_with gives W8 no password.
    stored.system_password = scramble("BOSS");
    PasswordTable t = blank_passwords();
    t[password_index(kActivityWNumber, 8)] = "EIGHT   ";
    write_host_file(pc.vant_dir() / "VK5-S002", format_password_file(t));
    start();
    // A run without keys stops at the menu, which gives the picture to compare with later.
    run();
    const std::string menu = screen_rows(pc.screen);
    ASSERT_NE(menu.find("Sub Menu W"), std::string::npos);

    pc.keys.type("8");
    run();
    EXPECT_EQ(text(3, 2, 38), "Menu/Activity Password ............ = ") << "W8's password asked";

    pc.keys.type("8eight").press(kEnter);
    const RunResult r = run();
    EXPECT_FALSE(r.ended) << "the menu waits for a key";
    // The whole screen is compared, so any remains of the password prompt would show.
    EXPECT_EQ(screen_rows(pc.screen), menu) << "the menu screen, not the prompt";
    EXPECT_FALSE(pc.screen.cursor_visible());
}

// With 31482657:9 a FEh at the first place of a password would be stored as a line end;
// at the second place it is stored as it should be.
TEST_F(MenuPasswords, ThePasswordFieldRefusesWhatTheMachinesKeyCouldNotStore) {
    // The setting has to be a valid one, since the result is dereferenced without a test.
    const ScramblerKey own = *scrambler_key_from_setting("31482657:9");
    pc.machine().scrambler = own;
    start();
    pc.keys.type("31").press(kEnter);  // maintenance on, the configuration form's field 9
    // Del would move the FEh to the first place, and so would typing it at the first
    // column, which starts the field anew: both are refused.
    pc.keys.type("A\xFE").extended(scan::kHome).extended(scan::kDel).type("\xFE");
    pc.keys.press(kEsc);
    run();
    EXPECT_EQ(text(3, 36, 10), "Sub Menu W") << "saved and back on the menu";
    // The expected text is A and FEh: neither the refused Del nor the refused second FEh changed
    // the field.
    EXPECT_NE(host("VK5-S001").find("\"" + vk::scramble("A\xFE", own) + "\"\r\n"),
              std::string::npos);
    restart();
    EXPECT_EQ(st->setup.system_password, "A\xFE      ") << "read back unchanged";
    EXPECT_EQ(st->passwords[password_index(kActivityWNumber, 1)], "A\xFE      ");
}

// Password maintenance through the configuration form: the system password is set, the
// program started again asks for it.
TEST_F(MenuPasswords, ASystemPasswordSetInTheConfigurationForm) {
    start_with("");
    pc.keys.type("1");
    pc.keys.press(kEnter);  // maintenance off: Enter on Drive:Path is blocked
    run();
    // With maintenance off the password field cannot be reached; Enter shows this message instead.
    EXPECT_EQ(text(21, 40, 40), message_text("Maintenance Disabled").substr(6, 40));

    pc.keys.type("3");  // maintenance on, no password needed
    // Enter moves from the drive path to the password field, and Esc saves from there.
    pc.keys.type("1").press(kEnter).type("boss").press(kEsc);
    run();
    EXPECT_EQ(text(3, 36, 10), "Sub Menu W") << "saved and back on the menu";
    const std::string setup_file = host("VK5-S001");
    EXPECT_NE(setup_file.find("\"" + scramble("BOSS") + "\"\r\n"), std::string::npos);
    // The password was typed in small letters and is kept as BOSS, so the search for plain text
    // uses capitals.
    EXPECT_EQ(setup_file.find("BOSS"), std::string::npos);
    const std::string passwords = host("VK5-S002");
    // The system password is saved in both files, here as the entry for W1 in the password table.
    EXPECT_EQ(parse_password_file(passwords)[password_index(kActivityWNumber, 1)], "BOSS    ");

    restart();
    pc.keys.type("1");
    run();
    EXPECT_EQ(text(3, 2, 38), "System Password ................... = ");
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

TEST_F(MenuPasswords, DelInThePasswordFieldChangesTheSystemPasswordToo) {
    start_with("BOSS");
    pc.keys.type("3BOSS").press(kEnter).type("1").press(kEnter);
    // Entering the field puts the cursor at its first column, so four Dels remove the four letters
    // of BOSS.
    for (int i = 0; i < 4; ++i) pc.keys.extended(scan::kDel);
    pc.keys.press(kEsc);
    run();
    EXPECT_EQ(text(3, 36, 10), "Sub Menu W");
    const std::string setup_file = host("VK5-S001");
    // The last twelve characters are a quote, eight blanks, a quote and CR LF.
    EXPECT_EQ(setup_file.substr(setup_file.size() - 12), "\"        \"\r\n");
    // The entry for W1 must be blanked too, or the two files would disagree about the system
    // password.
    EXPECT_EQ(parse_password_file(host("VK5-S002"))[password_index(kActivityWNumber, 1)],
              "        ");
    pc.keys.type("1");
    restart();
    run();
    EXPECT_EQ(text(15, 2, 10), "Drive:Path") << "no system password is asked any more";
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

TEST_F(MenuPasswords, TheConfigurationFormHasOnlyTheDrivePathAndThePassword) {
    start_with("BOSS");
    // Up on the drive path goes nowhere, so the Enter after it still leads to the password field
    // in row 19.
    pc.keys.type("3BOSS").press(kEnter).type("1").extended(scan::kUp).press(kEnter);
    run();
    EXPECT_EQ(text(19, 2, 38), "System Password ................... = ");
    // One star for each of the four letters, then blanks up to the eight of the field.
    EXPECT_EQ(text(19, 40, 8), "****    ") << "the stored password, masked";
    EXPECT_EQ(text(19, 49, 22), " Maintenance Enabled  ");
    EXPECT_EQ(text(5, 40, 1), "W");
    EXPECT_EQ(text(11, 40, 1), "1");
    EXPECT_EQ(text(13, 40, 13), "Configuration");
    EXPECT_EQ(text(17, 40, 4), "VANT");
    EXPECT_EQ(text(23, 40, 23), "ESC Save Setup and Exit");
    EXPECT_EQ(pc.screen.cursor_row(), 19);

    // Up goes back to the drive:path and blanks the password; Enter and Up on field 9 and
    // Up on field 7 go nowhere else.
    pc.keys.type("3BOSS").press(kEnter).type("1").press(kEnter).extended(scan::kUp);
    pc.keys.extended(scan::kUp).type("X");
    run();
    EXPECT_EQ(text(19, 40, 8), "        ");
    EXPECT_EQ(pc.screen.cursor_row(), 15);
    EXPECT_EQ(text(15, 40, 8), "X       ") << "typing at the first column replaces the text";
}

}  // namespace
}  // namespace vk::test
