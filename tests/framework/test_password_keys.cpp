// Every password the prompt takes, with every key a machine may have, survives the files:
// written to VK5-S002 and into VK5-S001, read back as the next program start reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/files/passwords.h"
#include "framework/files/setup.h"
#include "framework/password_prompt.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

// The standard key, the README's own example, the standard permutation with the largest
// offset, the largest shift at the last place, and two between.
constexpr const char* kKeySettings[] = {
    "52741836:2", "31482657:9", "52741836:20", "12345678:20", "87654321:11", "18273645:14",
};

std::string title() {
    return std::string(26, ' ') + "       CONFIGURATION       " + std::string(27, ' ');
}

// Types the password into the prompt and presses Enter: true when the prompt took every
// character, so that the entry matched.
bool prompt_takes(HeadlessMachine& pc, Runtime& rt, const std::string& password) {
    // Thousands of prompts run on one machine: what it records of each is not kept.
    pc.display.frames.clear();
    pc.speaker.tones.clear();
    pc.keys.type(password).press(Key::character(13));
    try {
        return ask_password(rt, title(), kSystemPasswordLabel, password) == PromptResult::kPassed;
    } catch (const ScriptExhausted&) {
        return false;  // "Password Error": a character was refused
    }
}

// The system password as the next start finds it in a setup file of this text.
std::optional<std::string> system_password_read(std::string_view setup_text,
                                                const ScramblerKey& key) {
    SetupRecord loaded;
    try {
        if (!parse_setup(setup_text, loaded)) return std::nullopt;
    } catch (const DosError&) {
        return std::nullopt;  // the file ended early
    }
    return plain_system_password(loaded, key);
}

std::string setup_text_with(const std::string& password, const ScramblerKey& key) {
    SetupRecord setup = colour_setup();
    setup.system_password = scramble(password, key);
    return format_setup(setup, SetupWriter::kUtilities);
}

// The lowest character the key moves past FFh, where it may become a control character:
// a key moves a character on by T(k) + K, at most 8 + K.
int lowest_wrapping(const ScramblerKey& key) {
    return 256 - (8 + key.offset);
}

// Every character the prompt can hold: no quote, and no small letter, which it makes a
// capital.
std::vector<char> prompt_characters() {
    std::vector<char> out;
    for (int code = 32; code < 256; ++code) {
        if (code != '"' && (code < 'a' || code > 'z')) out.push_back(static_cast<char>(code));
    }
    return out;
}

std::string described(const std::string& password) {
    std::string out;
    for (char ch : password) out += std::to_string(static_cast<unsigned char>(ch)) + " ";
    return out;
}

// The system password the next start reads from the setup file the utilities write with
// it; on the disk when a character of it is one this key can wrap round.
std::optional<std::string> through_the_setup_file(HeadlessMachine& pc, const ScramblerKey& key,
                                                  const std::string& password) {
    const bool may_wrap = std::any_of(password.begin(), password.end(), [&](char ch) {
        return static_cast<unsigned char>(ch) >= lowest_wrapping(key);
    });
    if (!may_wrap) return system_password_read(setup_text_with(password, key), key);
    SetupRecord setup = colour_setup();
    setup.system_password = scramble(password, key);
    save_setup(pc.disk, setup, SetupWriter::kUtilities);
    return system_password_read(pc.disk.read_file("VK5-S001"), key);
}

// The passwords are the characters in turn, each shifted one place on from the last, so
// that every character stands at every place in exactly one of them. One the prompt
// refuses is tried again place by place, each character alone among capitals A.
TEST(PasswordKeys, EveryPasswordThePromptTakesReadsBackUnchanged) {
    const std::vector<char> chars = prompt_characters();
    const std::size_t n = chars.size();
    ASSERT_LE(n, static_cast<std::size_t>(kPasswordEntries - 1));
    for (const char* setting : kKeySettings) {
        const std::optional<ScramblerKey> key = scrambler_key_from_setting(setting);
        ASSERT_TRUE(key) << setting;
        HeadlessMachine pc;
        pc.machine().scrambler = *key;
        Runtime rt(pc.machine(), BlankPolicy::kIgnoreKey);
        apply_setup(rt, colour_setup());

        std::vector<std::string> passwords;
        std::vector<bool> taken;
        for (std::size_t j = 0; j < n; ++j) {
            std::string password;
            for (std::size_t place = 0; place < kPasswordLength; ++place)
                password += chars[(j + place) % n];
            passwords.push_back(password);
            taken.push_back(prompt_takes(pc, rt, password));
        }

        // The password file: every password taken, one entry each, and a last entry
        // behind them that an end-of-file mark would lose.
        PasswordTable table = blank_passwords();
        std::size_t entry = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (taken[j]) table[entry++] = passwords[j];
        }
        table[kPasswordEntries - 1] = "LASTLAST";
        write_password_file(pc.disk, colour_setup(), table, *key);
        const PasswordTable read = read_password_file(pc.disk, *key);
        EXPECT_EQ(read, table) << "key " << setting << ": VK5-S002";

        int refused = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const std::string where =
                std::string("key ") + setting + ", characters " + described(passwords[j]);
            // What the prompt takes must come back; what it refuses could not have.
            const bool survives = through_the_setup_file(pc, *key, passwords[j]) == passwords[j];
            EXPECT_EQ(taken[j], survives) << where << ": VK5-S001";
            if (taken[j]) continue;
            for (std::size_t place = 0; place < kPasswordLength; ++place) {
                std::string single(kPasswordLength, 'A');
                single[place] = passwords[j][place];
                const bool single_taken = prompt_takes(pc, rt, single);
                refused += !single_taken;
                PasswordTable one = blank_passwords();
                one[0] = single;
                one[kPasswordEntries - 1] = "LASTLAST";
                write_password_file(pc.disk, colour_setup(), one, *key);
                const bool single_survives = read_password_file(pc.disk, *key) == one &&
                                             through_the_setup_file(pc, *key, single) == single;
                EXPECT_EQ(single_taken, single_survives)
                    << "key " << setting << ", character "
                    << static_cast<int>(static_cast<unsigned char>(single[place])) << " at place "
                    << place + 1;
            }
        }
        EXPECT_LT(refused, 8 * 3) << "key " << setting << " refuses only a few characters";
    }
}

TEST(PasswordKeys, StorableIsWhatScramblesWithoutALineEndOrAnEndOfFileMark) {
    const ScramblerKey key = *scrambler_key_from_setting("31482657:9");
    for (int code = 32; code < 256; ++code) {
        for (int place = 0; place < kPasswordLength; ++place) {
            std::string password(kPasswordLength, ' ');
            password[static_cast<std::size_t>(place)] = static_cast<char>(code);
            const std::string s = scramble(password, key);
            const bool clean = s.find_first_of(std::string("\r\n\x1A\"", 4)) == std::string::npos;
            EXPECT_EQ(storable_password(password, key), clean)
                << "character " << code << " at place " << place + 1;
        }
    }
    EXPECT_TRUE(storable_password("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", kStandardScramblerKey))
        << "with the standard key every character at every place is stored";
}

// With 31482657:9 the first place moves a character on by 12 and the sixth by 15: FEh
// would become a line end at either, and is taken at the second place (moved on by 10).
struct PromptWithAKeyOfItsOwn : RuntimeFixture {
    void SetUp() override {
        pc.machine().scrambler = *scrambler_key_from_setting("31482657:9");
        apply();
    }
    // The entry as the prompt holds it, found by Enter passing on it.
    bool entry_is(std::string_view expected) {
        pc.keys.press(Key::character(13));
        try {
            return ask_password(rt, title(), kSystemPasswordLabel, expected) ==
                   PromptResult::kPassed;
        } catch (const ScriptExhausted&) {
            return false;
        }
    }
};

TEST_F(PromptWithAKeyOfItsOwn, ACharacterThatWouldEndItsFieldIsRefusedWhereItWould) {
    struct Case {
        const char* name;
        std::function<void(ScriptedKeyboard&)> keys;
        std::string entry;
        std::size_t prompt_tones;  // the first, and one per refusal
    };
    const auto home = [](ScriptedKeyboard& k) -> ScriptedKeyboard& {
        return k.extended(scan::kHome);
    };
    const std::vector<Case> cases = {
        {"typed at the first place", [](ScriptedKeyboard& k) { k.type("\xFE"); }, "", 2},
        {"typed at the second place", [](ScriptedKeyboard& k) { k.type("A\xFE"); }, "A\xFE", 1},
        {"Del would move it to the first place",
         [&](ScriptedKeyboard& k) { home(k.type("A\xFE")).extended(scan::kDel); }, "A\xFE", 2},
        {"Del moving it elsewhere",
         [&](ScriptedKeyboard& k) { home(k.type("AB\xFE")).extended(scan::kDel); }, "B\xFE", 1},
        {"inserting would move it to the sixth place",
         [&](ScriptedKeyboard& k) { home(k.type("AAAA\xFE")).extended(scan::kIns).type("B"); },
         "AAAA\xFE", 2},
        {"inserting moving it elsewhere",
         [&](ScriptedKeyboard& k) { home(k.type("AAA\xFE")).extended(scan::kIns).type("B"); },
         "BAAA\xFE", 1},
    };
    for (const Case& c : cases) {
        pc.speaker.tones.clear();
        c.keys(pc.keys);
        EXPECT_TRUE(entry_is(c.entry)) << c.name;
        EXPECT_EQ(tones_without_clicks().size(), c.prompt_tones) << c.name;
    }
}

}  // namespace
}  // namespace vk::test
