// Names longer than their fields, as a setup file edited by hand may hold them: the main
// menu preview and the sub menu view show each in its field's width, 21 characters for a
// main activity and 40 for a sub activity, exactly as if it had been that long.
#include <gtest/gtest.h>

#include <functional>

#include "support/screen_picture.h"
#include "support/utilities_fixture.h"
#include "utilities/program.h"

namespace vk::test {
namespace {

constexpr Key kF6 = Key::extended(scan::kF6);

std::string long_name(char first, std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(first + i % 26);
    return s;
}

// The screen the utilities show for a setup after a few keys.
std::string screen_of(const SetupRecord& setup,
                      const std::function<void(ScriptedKeyboard&)>& keys) {
    HeadlessMachine pc;
    write_host_file(pc.vant_dir() / "VK5-B000.EXE", "main");
    write_setup(pc, setup);
    keys(pc.keys);
    run_program(pc, utilities::run_utilities);
    return screen_rows(pc.screen);
}

struct LongNames : ::testing::Test {
    SetupRecord long_setup = colour_setup();
    SetupRecord cut_setup = colour_setup();

    // Gives activity n (1 = A) a name of the length, and the same name cut to 21.
    void name_activity(int n, std::size_t length, std::string_view sub_menu = "N") {
        const auto i = static_cast<std::size_t>(n - 1);
        const std::string name = long_name(static_cast<char>('a' + (n - 1) % 26), length);
        long_setup.activities[i].name = name;
        cut_setup.activities[i].name = name.substr(0, 21);
        long_setup.activities[i].sub_menu = cut_setup.activities[i].sub_menu = sub_menu;
    }
};

TEST_F(LongNames, TheMainMenuPreviewShowsEachNameInItsFieldsWidth) {
    name_activity(1, 30);   // A: beside I's letter
    name_activity(8, 25);   // H
    name_activity(9, 60);   // I: over Q's letter
    name_activity(17, 23);  // Q, the right column: over the frame column
    name_activity(22, 100);
    const auto open = [](ScriptedKeyboard& k) { k.type("4"); };
    const std::string shown = screen_of(long_setup, open);
    EXPECT_EQ(shown, screen_of(cut_setup, open));
    EXPECT_EQ(shown.substr(81 * 10, 81), "  A  " + long_name('a', 21) + "  I  " +
                                             long_name('i', 21) + "  Q  " + long_name('q', 21) +
                                             "  \n");
}

TEST_F(LongNames, TheSubMenuViewShowsEachNameInItsFieldsWidth) {
    name_activity(2, 10, "Y");
    const std::string long_sub = long_name('A', 100);
    long_setup.activities[1].subs[0].name = long_sub;
    cut_setup.activities[1].subs[0].name = long_sub.substr(0, 40);
    long_setup.activities[1].subs[7].name = long_name('K', 41);
    cut_setup.activities[1].subs[7].name = long_name('K', 40);
    const auto view = [](ScriptedKeyboard& k) { k.type("4b").press(kF6); };
    const std::string shown = screen_of(long_setup, view);
    EXPECT_EQ(shown, screen_of(cut_setup, view));
    EXPECT_EQ(shown.substr(81 * 16, 81), "  [1] " + long_sub.substr(0, 40) + "  " +
                                             " PG\x18\x19  Activity Select [ ]" +
                                             std::string(6, ' ') + "\n");
}

}  // namespace
}  // namespace vk::test
