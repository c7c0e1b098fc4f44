// A flood of input (a paste of a megabyte) while a program waits for keys.
#include <gtest/gtest.h>

#include "options/program.h"
#include "support/options_session.h"

namespace vk::test {
namespace {

struct Outcome {
    std::optional<NextProgram> next;
    int prompt_tones = 0;
    std::size_t polls = 0;
};

// Runs the whole options program on the scripted keys. The Esc queued after them lets it end, so
// the tones and polls cover a complete run.
Outcome options_menu_after(const std::function<void(ScriptedKeyboard&)>& script) {
    Session s;
    s.write_setup(named_colour_setup());
    script(s.hm.keys);
    s.hm.keys.press(Key::character(ascii::kEsc));
    Outcome o;
    o.next = run_options(s.hm.machine());
    o.prompt_tones = count_tones(s.hm.speaker.tones, level3_prompt());
    o.polls = s.hm.keys.polls();
    return o;
}

TEST(TypeAhead, AFloodKeepsFifteenKeysAndSoundsOnePromptToneForTheRest) {
    // Fifteen typed keys are the baseline. The flood is judged by how little it differs from them,
    // so the tones and polls common to both runs need no fixed numbers here.
    const Outcome typed =
        options_menu_after([](ScriptedKeyboard& k) { k.type("xxxxxxxxxxxxxxx"); });
    const Outcome flood =
        options_menu_after([](ScriptedKeyboard& k) { k.flood(std::string(1 << 20, 'x')); });
    ASSERT_TRUE(flood.next.has_value());
    EXPECT_EQ(flood.next->dos_path, "C:\\VANT\\VK5-B000.EXE") << "the Esc after the flood acts";
    EXPECT_EQ(flood.prompt_tones, typed.prompt_tones + 1)
        << "fifteen refused keys, one tone for all that was dropped";
    // If the program fetched the dropped characters one by one, the polls would grow by about a
    // million.
    EXPECT_LE(flood.polls, typed.polls + 1) << "the program worked through the flood";
}

}  // namespace
}  // namespace vk::test
