/*
 * Tests password storage from the bottom up: scrambling as plain text, the table's file format,
 * the files on a headless disk, and at last the prompt that asks for a password. Calls without a
 * key use the standard one; those written with vk:: and a key use that key. The prompt tests queue
 * their keys before the call, because ask_password reads until it passes, is escaped or runs out
 * of script. Running out throws ScriptExhausted, which leaves the screen as the waiting prompt
 * painted it, ready to be examined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "framework/files/passwords.h"
#include "framework/password_prompt.h"
#include "support/large_files.h"
#include "support/runtime_fixture.h"
#include "support/standard_scrambler.h"

namespace vk::test {
namespace {

// Binary mode keeps the carriage returns, so that the comparison is byte for byte.
std::string read_host(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the next
// read sees the whole text. An existing file is replaced.
void write_host(const std::filesystem::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(Scrambler, EveryCharacterAtEveryPlaceComesBack) {
    for (int code = 32; code < 256; ++code) {
        for (int place = 0; place < 8; ++place) {
            std::string plain = "ABCDEFGH";
            // The other seven letters all differ, so a character put back at the wrong place shows
            // up as well as one with a wrong value.
            plain[static_cast<std::size_t>(place)] = static_cast<char>(code);
            EXPECT_EQ(unscramble(scramble(plain)), plain) << "code " << code << " at " << place;
        }
    }
}

TEST(Scrambler, PrintableTextNeverBecomesAControlCharacterOrAQuote) {
    for (int code = 32; code < 127; ++code) {
        // Eight equal characters put this code through the shift of every place at once.
        const std::string s = scramble(std::string(8, static_cast<char>(code)));
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            // The lowest result is a blank at the place with digit 1: 32 + 1 + 2 = 35, one above
            // the quote (34), which would end the field in the file. The unsigned value matters,
            // as codes moved past 127 may be negative in a char.
            EXPECT_GE(c, 35) << "code " << code;
            EXPECT_NE(ch, '"') << "code " << code;
        }
    }
}

TEST(Scrambler, MovesCharactersAndChangesThem) {
    const std::string s = scramble("AAAAAAAA");
    EXPECT_NE(s, "AAAAAAAA");
    // Equal characters at different places scramble differently, so no letter stands for
    // itself everywhere.
    EXPECT_GT(std::set<char>(s.begin(), s.end()).size(), 4u);
    EXPECT_EQ(scramble("AB"), scramble("AB      ")) << "a short text is filled with blanks";
}

// The scrambled text is what the setup and password files hold: a key scrambles as it
// always has, or the files written before could not be read.
TEST(Scrambler, KeysScrambleAsTheFilesHoldIt) {
    const ScramblerKey own = *scrambler_key_from_setting("31482657:9");
    struct Case {
        const char* plain;
        const char* standard;
        const char* own;
    } cases[] = {
        {"BOSS", "#S%YI(\\*", "`Nd0Y/+."},
        {"12345678", "86<:8@<@", "@=EH<E@E"},
        {"", "#$%&'()*", "-,10*/+."},
    };
    // Place p of the scrambled text takes the character at the place named by the key's digit p,
    // moved on by that place's own digit plus the offset. For BOSS with 52741836:2, the first
    // digit is 5: the fifth character, a blank, moves on by 1 + 2 to '#'. With 31482657:9 the
    // first digit is 3: the third character, S (83), moves on by 4 + 9 to '`' (96).
    for (const Case& c : cases) {
        EXPECT_EQ(scramble(c.plain), c.standard) << c.plain;
        EXPECT_EQ(vk::scramble(c.plain, own), c.own) << c.plain;
        // Unscrambling gives back all eight places, so the plain text is filled with blanks before
        // it is compared.
        EXPECT_EQ(unscramble(c.standard), fit(c.plain, 8)) << c.plain;
        EXPECT_EQ(vk::unscramble(c.own, own), fit(c.plain, 8)) << c.plain;
    }
}

TEST(ScramblerKey, SettingsAreAPermutationAndAnOffset) {
    struct Case {
        const char* what;
        const char* setting;
        std::optional<ScramblerKey> key;
    };
    // A setting needs each digit from 1 to 8 once, a colon and an offset from 2 to 20 with nothing
    // after it; otherwise no key comes back. Offset 1 would move a blank on by 1 + 1 at the place
    // with digit 1, from 32 to 34, the quote.
    const Case cases[] = {
        {"the standard key", "52741836:2", kStandardScramblerKey},
        {"another key", "87654321:11", ScramblerKey{{8, 7, 6, 5, 4, 3, 2, 1}, 11}},
        {"the largest offset", "12345678:20", ScramblerKey{{1, 2, 3, 4, 5, 6, 7, 8}, 20}},
        {"a digit twice", "52741835:2", std::nullopt},
        {"a nine", "52749836:2", std::nullopt},
        {"a zero", "52740836:2", std::nullopt},
        {"seven digits", "5274183:2", std::nullopt},
        {"no colon", "52741836 2", std::nullopt},
        {"no offset", "52741836:", std::nullopt},
        {"an offset below 2: a blank could become a quote", "52741836:1", std::nullopt},
        {"an offset above 20", "52741836:21", std::nullopt},
        {"a negative offset", "52741836:-2", std::nullopt},
        {"text after the offset", "52741836:2x", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scrambler_key_from_setting(c.setting), c.key) << c.what;
    }
}

TEST(ScramblerKey, AnotherKeyScramblesOtherwiseAndReadsItsOwnFiles) {
    const ScramblerKey other{{8, 7, 6, 5, 4, 3, 2, 1}, 11};
    EXPECT_NE(vk::scramble("SECRET", other), scramble("SECRET"));
    EXPECT_EQ(vk::unscramble(vk::scramble("SECRET", other), other), "SECRET  ");
    PasswordTable t = blank_passwords();
    // Parsing returns entries filled to eight characters, so the table must hold the blanks too or
    // the round trip would not compare equal.
    t[3] = "OPEN    ";
    const std::string text = vk::format_password_file(t, other);
    EXPECT_EQ(vk::parse_password_file(text, other), t);
    EXPECT_NE(parse_password_file(text), t) << "the standard key cannot read it";
    for (char ch : text) EXPECT_NE(static_cast<unsigned char>(ch), 0) << "no NUL is written";
}

// Only a star at the first place switches a password off; at the second place it is an ordinary
// character. An empty text and eight blanks both count as no password.
TEST(PasswordRules, ActiveOnlyForASetPasswordWithoutAStar) {
    EXPECT_FALSE(password_active("        "));
    EXPECT_FALSE(password_active(""));
    EXPECT_FALSE(password_active("*SECRET "));
    EXPECT_TRUE(password_active("SECRET  "));
    EXPECT_TRUE(password_active(" *LATER "));
    EXPECT_TRUE(is_blank_password(""));
    EXPECT_TRUE(is_blank_password("        "));
    EXPECT_FALSE(is_blank_password("   X    "));
}

TEST(PasswordFile, FormatsEveryEntryOnItsOwnLine) {
    PasswordTable t = blank_passwords();
    // These two entries also pin the index order: (1, 0) must be the first line of the file and
    // (24, 8) the last.
    t[password_index(1, 0)] = "OPEN    ";
    t[password_index(24, 8)] = "LAST1234";
    const std::string text = format_password_file(t);
    std::string expected;
    for (int i = 0; i < kPasswordEntries; ++i) {
        if (i == 0) {
            expected += "\"" + scramble("OPEN    ") + "\"\r\n";
        } else if (i == kPasswordEntries - 1) {
            expected += "\"" + scramble("LAST1234") + "\"\r\n";
        } else {
            // A blank entry is written as an empty field, not as eight scrambled blanks.
            expected += "\"\"\r\n";
        }
    }
    EXPECT_EQ(text, expected);
    EXPECT_EQ(parse_password_file(text), t);
}

TEST(PasswordFile, ShortDamagedAndOverlongFilesAreReadAsFarAsTheyGo) {
    struct Case {
        const char* name;
        std::string text;
        PasswordTable expected;
    };
    const PasswordTable blank = blank_passwords();
    PasswordTable first_two = blank;
    first_two[0] = "ALPHA   ";
    first_two[1] = "BETA    ";
    PasswordTable cut = blank;
    // Only the first eight scrambled characters of a field count, so the XYZ behind them must not
    // disturb the result.
    cut[0] = unscramble(scramble("12345678"));
    PasswordTable short_field = blank;
    // The blanks that fill up a short field are unscrambled like stored characters, so the result
    // is not simply two characters followed by blanks.
    short_field[0] = unscramble("AB      ");
    PasswordTable all_set;
    all_set.fill("PASS    ");
    std::string full;
    // Three lines more than the table has entries: reading has to stop at the last entry and not
    // run past the array.
    for (int i = 0; i < kPasswordEntries + 3; ++i) full += "\"" + scramble("PASS") + "\"\r\n";

    // A field whose quote is left open ends with its line, so the next password still lands in the
    // second entry. The rubbish begins with 1Ah, the DOS end-of-file mark, so nothing behind it is
    // taken as a password.
    const std::vector<Case> cases = {
        {"empty file", "", blank},
        {"two lines", "\"" + scramble("ALPHA") + "\"\r\n\"" + scramble("BETA") + "\"\r\n",
         first_two},
        {"two lines, no final line end",
         "\"" + scramble("ALPHA") + "\"\r\n\"" + scramble("BETA") + "\"", first_two},
        {"trailing blanks", "\"" + scramble("ALPHA") + "\"\r\n\"" + scramble("BETA") + "\"\r\n  ",
         first_two},
        {"field longer than 8", "\"" + scramble("12345678") + "XYZ\"\r\n", cut},
        {"field shorter than 8", "\"AB\"\r\n", short_field},
        {"quote left open", "\"" + scramble("ALPHA") + "\r\n\"" + scramble("BETA") + "\"\r\n",
         first_two},
        {"extra lines are not read", full, all_set},
        {"binary rubbish", std::string("\x1A\"\"junk", 7), blank},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_password_file(c.text), c.expected) << c.name;
    }
}

// Puts the file tests on the fixture's machine, whose drives are host directories that the tests
// can look into directly.
struct PasswordFileOnDisk : RuntimeFixture {};

TEST_F(PasswordFileOnDisk, AMissingFileIsCreatedEmptyAndOwnerOnly) {
    // This read is what creates the file, so it has to come before the checks on the host side. A
    // missing file reads as a table of blanks, not as an error.
    EXPECT_EQ(read_password_file(pc.disk), blank_passwords());
    const auto p = pc.vant_dir() / "VK5-S002";
    ASSERT_TRUE(std::filesystem::exists(p));
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
    const auto perms = std::filesystem::status(p).permissions();
    // Every group and other bit is masked in, so a single one of them set fails the test.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(PasswordFileOnDisk, WritingRefreshesTheAlternateCopyButNeverCreatesIt) {
    const auto e = pc.add_drive('E');
    std::filesystem::create_directories(e / "VANT");
    // The drive letter, the path and the switch together turn the alternate copy on.
    setup.option(15) = "E";
    setup.alternate_path = "E:\\VANT\\";
    setup.alternate_copy = 1;
    PasswordTable t = blank_passwords();
    t[password_index(23, 2)] = "OPTIONS ";

    write_password_file(pc.disk, setup, t);
    EXPECT_EQ(read_host(pc.vant_dir() / "VK5-S002"), format_password_file(t));
    EXPECT_FALSE(std::filesystem::exists(e / "VANT" / "VK5-S002")) << "no copy created";

    // With a file already there, the same write must now replace its contents.
    write_host(e / "VANT" / "VK5-S002", "old");
    write_password_file(pc.disk, setup, t);
    EXPECT_EQ(read_host(e / "VANT" / "VK5-S002"), format_password_file(t));
    EXPECT_EQ(read_password_file(pc.disk), t);

    // The drive letter and path stay as they were, so this shows that the switch alone stops the
    // copy.
    setup.alternate_copy = 0;
    write_host(e / "VANT" / "VK5-S002", "old");
    write_password_file(pc.disk, setup, t);
    EXPECT_EQ(read_host(e / "VANT" / "VK5-S002"), "old") << "no alternate drive set";
}

TEST_F(PasswordFileOnDisk, NothingInPlainTextReachesTheFile) {
    PasswordTable t = blank_passwords();
    // Eight characters fill the field, so no filling blanks are involved in the search.
    t[5] = "TOPSECRT";
    write_password_file(pc.disk, setup, t);
    EXPECT_EQ(read_host(pc.vant_dir() / "VK5-S002").find("TOPSECRT"), std::string::npos);
}

TEST(SystemPassword, TheSetupHoldsItScrambled) {
    SetupRecord s;
    // Blanks or an empty text mean that no password is set and come back as eight blanks. They
    // must not be unscrambled, as a scrambled blank password would read "#$%&'()*" instead.
    s.system_password = "        ";
    EXPECT_EQ(plain_system_password(s), "        ");
    s.system_password = "";
    EXPECT_EQ(plain_system_password(s), "        ");
    s.system_password = scramble("BOSS");
    EXPECT_EQ(plain_system_password(s), "BOSS    ");
}

// The prompt.
struct Prompt : RuntimeFixture {
    // 26 + 27 + 27 characters make a full row of 80 columns.
    static std::string title() {
        return std::string(26, ' ') + "       CONFIGURATION       " + std::string(27, ' ');
    }
    // An empty result means the prompt was still waiting when the keys ran out, which is also how
    // a wrong entry ends, since Enter on it does not leave the prompt.
    std::optional<PromptResult> ask(std::string_view expected) {
        try {
            return ask_password(rt, title(), kSystemPasswordLabel, expected);
        } catch (const ScriptExhausted&) {
            return std::nullopt;
        }
    }
    void enter() { pc.keys.press(Key::character(13)); }
    void esc() { pc.keys.press(Key::character(27)); }
};

TEST_F(Prompt, PaintsOnlyTheEntryUnderItsTitle) {
    // No key is queued, so the prompt paints itself and then stops at its first read.
    EXPECT_FALSE(ask("BOSS"));
    EXPECT_EQ(row(1), title());
    // The label fills columns 1 to 39, the entry 40 to 47 and the message area 49 to 79, which
    // puts "Message Line" at 49 + 9 = 58.
    EXPECT_EQ(row(3), " System Password ................... = " + std::string(8, ' ') + " " +
                          std::string(9, ' ') + "Message Line" + std::string(10, ' ') + " ");
    EXPECT_EQ(pc.screen.text_at(3, 58, 12), "Message Line");
    EXPECT_EQ(row(25),
              "              Depress Enter Key to Continue or Escape Key to Exit               ");
    for (int r : {2, 4, 5, 15, 21, 24}) EXPECT_EQ(row(r), std::string(80, ' ')) << "row " << r;
    EXPECT_EQ(attr(3, 40), make_attr(7, 0)) << "entry in the message colours (C5 = 3)";
    EXPECT_EQ(attr(3, 2), make_attr(0, 3));
    EXPECT_EQ(pc.screen.cursor_row(), 3);
    EXPECT_EQ(pc.screen.cursor_col(), 40);
    EXPECT_TRUE(pc.screen.cursor_visible());
    EXPECT_EQ(tones_without_clicks().size(), 1u) << "the prompt tone";
}

TEST_F(Prompt, TheEntryIsMaskedAndLettersBecomeCapitals) {
    pc.keys.type("bo s");
    EXPECT_FALSE(ask("BO S"));
    // A typed blank stays visible as a blank between the stars. Four characters from column 40
    // leave the cursor at 44.
    EXPECT_EQ(pc.screen.text_at(3, 40, 8), "** *    ");
    EXPECT_EQ(pc.screen.cursor_col(), 44);
}

TEST_F(Prompt, SmallLettersMatchAPasswordStoredInCapitals) {
    pc.keys.type("bo s");
    enter();
    EXPECT_EQ(ask("BO S"), PromptResult::kPassed);
}

TEST_F(Prompt, InsertModeShowsTheMaskReversed) {
    // Left puts the cursor back on the B at column 41; inserting X there pushes the B to column 42
    // and the cursor moves along with it.
    pc.keys.type("AB").extended(scan::kLeft).extended(scan::kIns).type("X");
    EXPECT_FALSE(ask("AXB"));
    EXPECT_EQ(pc.screen.text_at(3, 40, 8), "***     ");
    EXPECT_EQ(attr(3, 42), make_attr(0, 7)) << "the character under the cursor reversed";
    EXPECT_EQ(pc.screen.cell(3, 42).ch, '*');
}

TEST_F(Prompt, AWrongEntryShowsPasswordErrorAndKeepsTheEntry) {
    pc.keys.type("WRONG");
    enter();
    // Enter on a wrong entry keeps the prompt open, so the call ends only when the script does.
    EXPECT_FALSE(ask("BOSS"));
    EXPECT_EQ(pc.screen.text_at(3, 49, 31), "        Password Error         ");
    EXPECT_EQ(attr(3, 60), make_attr(16 + 7, 0)) << "blinking in the message colours";
    EXPECT_EQ(pc.screen.text_at(3, 40, 8), "*****   ");
    EXPECT_EQ(tones_without_clicks().size(), 1u + 6u) << "prompt tone, then the error tone";

    // The next edit gives the area back; the right password then passes.
    for (int i = 0; i < 5; ++i) pc.keys.press(Key::character(8));
    pc.keys.type("BOSS");
    EXPECT_FALSE(ask("BOSS"));
    EXPECT_EQ(pc.screen.text_at(3, 49, 31),
              std::string(9, ' ') + "Message Line" + std::string(10, ' '));
}

TEST_F(Prompt, OutcomesOfEnterAndEsc) {
    struct Case {
        const char* name;
        std::string typed;
        bool esc;
        std::string expected;
        std::optional<PromptResult> result;
    };
    // The entry is compared as eight places filled with blanks: BOSS with a typed blank still
    // matches BOSS, while BOSS1 differs at the fifth place. A refused quote leaves no gap, so
    // BO"SS is held as BOSS.
    const std::vector<Case> cases = {
        {"right password", "BOSS", false, "BOSS", PromptResult::kPassed},
        {"all eight places count", "BOSS", false, "BOSS1", std::nullopt},
        {"empty entry never matches", "", false, "BOSS", std::nullopt},
        {"trailing blanks count as typed", "BOSS ", false, "BOSS", PromptResult::kPassed},
        {"escape", "BO", true, "BOSS", PromptResult::kEscaped},
        {"quote refused", "BO\"SS", false, "BOSS", PromptResult::kPassed},
    };
    for (const Case& c : cases) {
        // Each case gets its own machine, so that keys left unread by one cannot reach the next.
        HeadlessMachine machine;
        Runtime r(machine.machine(), BlankPolicy::kToneOnly);
        apply_setup(r, setup);
        machine.keys.type(c.typed).press(Key::character(c.esc ? 27 : 13));
        std::optional<PromptResult> got;
        try {
            got = ask_password(r, title(), kSystemPasswordLabel, c.expected);
        } catch (const ScriptExhausted&) {
        }
        EXPECT_EQ(got, c.result) << c.name;
    }
}

TEST_F(Prompt, UpDownAndFunctionKeysAreRefused) {
    for (std::uint8_t s : {scan::kUp, scan::kDown, scan::kF1, scan::kF5, scan::kPgDn})
        pc.keys.extended(s);
    EXPECT_FALSE(ask("BOSS"));
    // One tone for opening the prompt and five for the refused keys make 6; a refused key gives no
    // click and does not move the cursor.
    EXPECT_EQ(tones_without_clicks().size(), 6u) << "a prompt tone for each refusal";
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(pc.screen.cursor_col(), 40);
}

TEST_F(Prompt, ActivityPromptLabel) {
    try {
        ask_password(rt, std::string(80, ' '), kActivityPasswordLabel, "X");
    } catch (const ScriptExhausted&) {
    }
    // This label too ends at column 39, directly before the entry at 40.
    EXPECT_EQ(pc.screen.text_at(3, 2, 38), "Menu/Activity Password ............ = ");
}

TEST(PasswordFile, AFileLargerThanTheFormatAllowsIsInvalidData) {
    HeadlessMachine pc;
    // The file is sparse: it reports its full size without taking that space on the disk.
    make_sparse_file(pc.vant_dir() / "VK5-S002", kEightGigabytes);
    // The read runs under a memory limit and is judged by its exit status: 0 for the expected
    // error, 1 for another DosError, 2 when nothing was thrown.
    const int status = status_under_memory_limit([&] {
        try {
            read_password_file(pc.disk);
        } catch (const DosError& e) {
            return e.code() == DosErrorCode::kInvalidData && e.file() == "VK5-S002" ? 0 : 1;
        }
        return 2;
    });
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first; a process
    // ended by a signal fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
}

}  // namespace
}  // namespace vk::test
