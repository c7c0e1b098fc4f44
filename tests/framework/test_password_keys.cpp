// Every password the prompt takes, with every key a machine may have, survives the files:
// written to VK5-S002 and into VK5-S001, read back as the next program start reads them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/password_prompt.h"
#include "framework/passwords.h"
#include "framework/setup.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

// The standard key, the README's own example, the largest offsets and the smallest and
// largest shifts at either end of the password.
constexpr const char* kKeySettings[] = {
    "52741836:2", "31482657:9",  "52741836:20", "12345678:20",
    "87654321:2", "87654321:11", "12345678:3",  "18273645:14",
};

std::string title() {
    return std::string(26, ' ') + "       CONFIGURATION       " + std::string(27, ' ');
}

// Types the password into the prompt and presses Enter: true when the prompt took every
// character, so that the entry matched.
bool prompt_takes(HeadlessMachine& pc, Runtime& rt, const std::string& password) {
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

struct Candidate {
    std::string password;
    int code;
    bool taken;
};

TEST(PasswordKeys, EveryPasswordThePromptTakesReadsBackUnchanged) {
    for (const char* setting : kKeySettings) {
        const std::optional<ScramblerKey> key = scrambler_key_from_setting(setting);
        ASSERT_TRUE(key) << setting;
        HeadlessMachine pc;
        pc.machine().scrambler = *key;
        Runtime rt(pc.machine(), BlankPolicy::kIgnoreKey);
        apply_setup(rt, colour_setup());
        for (int place = 0; place < kPasswordLength; ++place) {
            std::vector<Candidate> candidates;
            for (int code = 32; code < 256; ++code) {
                // The prompt never holds a quote, nor a small letter: it makes it a capital.
                if (code == '"' || (code >= 'a' && code <= 'z')) continue;
                std::string password(kPasswordLength, 'A');
                password[static_cast<std::size_t>(place)] = static_cast<char>(code);
                candidates.push_back({password, code, prompt_takes(pc, rt, password)});
            }
            ASSERT_LE(candidates.size(), static_cast<std::size_t>(kPasswordEntries - 1));

            // The password file: every password taken at this place, one entry each, and a
            // last entry behind them that an end-of-file mark would lose.
            PasswordTable table = blank_passwords();
            std::size_t n = 0;
            for (const Candidate& c : candidates) {
                if (c.taken) table[n++] = c.password;
            }
            table[kPasswordEntries - 1] = "LASTLAST";
            write_password_file(pc.disk, colour_setup(), table, *key);
            const PasswordTable read = read_password_file(pc.disk, *key);
            n = 0;
            for (const Candidate& c : candidates) {
                const std::string where = std::string("key ") + setting + ", character " +
                                          std::to_string(c.code) + " at place " +
                                          std::to_string(place + 1);
                if (c.taken) {
                    EXPECT_EQ(read[n], c.password) << where << ": VK5-S002";
                    ++n;
                }
                // The setup file, as the utilities write it and every program reads it; on
                // the disk for the characters this key can wrap round.
                std::optional<std::string> system_password;
                if (c.code >= lowest_wrapping(*key)) {
                    SetupRecord setup = colour_setup();
                    setup.system_password = scramble(c.password, *key);
                    save_setup(pc.disk, setup, SetupWriter::kUtilities);
                    system_password = system_password_read(pc.disk.read_file("VK5-S001"), *key);
                } else {
                    system_password = system_password_read(setup_text_with(c.password, *key), *key);
                }
                const bool survives = system_password == c.password;
                // What the prompt takes must come back; what it refuses could not have.
                EXPECT_EQ(c.taken, survives) << where << ": VK5-S001";
            }
            EXPECT_EQ(read[kPasswordEntries - 1], "LASTLAST") << "key " << setting;
        }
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
