// Keys typed while a too small terminal shows its notice instead of the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "options/program.h"
#include "support/options_session.h"
#include "support/runtime_fixture.h"
#include "support/utilities_fixture.h"
#include "utilities/program.h"

namespace vk::test {
namespace {

TEST_F(RuntimeFixture, KeysBehindTheNoticeAreDropped) {
    rt.f10_armed = true;
    pc.keys.then([this] { pc.display.too_small = true; })
        .press(Key::character('A'))
        .extended(scan::kF10)
        .then([this] { pc.display.too_small = false; })
        .press(Key::character('B'));
    EXPECT_EQ(wait_key(rt), Key::character('B'));
    EXPECT_FALSE(rt.blanker.screen_blanked) << "F10 blanked a screen nobody saw";
}

TEST(HiddenScreen, TheOptionsProgramIgnoresF8WhileTheNoticeIsShown) {
    Session s;
    s.write_setup(named_colour_setup());
    HeadlessMachine& pc = s.hm;
    pc.keys.then([&pc] { pc.display.too_small = true; })
        .extended(scan::kF8)
        .extended(scan::kF10)
        .then([&pc] { pc.display.too_small = false; })
        .press(Key::character(ascii::kEsc));
    const std::optional<NextProgram> next = run_options(pc.machine());
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->dos_path, "C:\\VANT\\VK5-B000.EXE") << "F8 acted behind the notice";
}

constexpr Key kCtrlC = Key::character(3);

// What a key wait ended with: the text of the error that ended it, or "" for a key.
std::string ending_of(const std::function<void()>& wait) {
    try {
        wait();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(RuntimeFixture, CtrlCBehindTheNoticeEndsTheProgram) {
    pc.keys.then([this] { pc.display.too_small = true; }).press(kCtrlC).press(Key::character('B'));
    const std::string ending = ending_of([this] { wait_key(rt); });
    EXPECT_NE(ending.find("Ctrl+C"), std::string::npos) << ending;
    EXPECT_NE(ending.find("80 x 25"), std::string::npos) << ending;
}

TEST_F(RuntimeFixture, CtrlCBehindTheNoticeEndsTheProgramFromTheTypeAheadToo) {
    pc.display.too_small = true;
    pc.keys.press(kCtrlC);
    const std::string ending = ending_of([this] { look_for_trapped_keys(rt); });
    EXPECT_NE(ending.find("Ctrl+C"), std::string::npos) << ending;
}

TEST_F(RuntimeFixture, CtrlCOnAScreenInSightIsAKeyAsAnyOther) {
    pc.keys.press(kCtrlC);
    EXPECT_EQ(wait_key(rt), kCtrlC);
}

// A form with a change not yet saved, left with Ctrl+C behind the notice: the setup file
// stays as it was, byte for byte.
TEST_F(UtilitiesFixture, CtrlCBehindTheNoticeLeavesTheFilesAsTheyWere) {
    const std::string before = host("VK5-S001");
    pc.keys.type("4a").press(Key::character(13)).type("Changed");
    pc.keys.then([this] { pc.display.too_small = true; }).press(kCtrlC);
    const std::string ending = ending_of([this] { utilities::run_utilities(pc.machine()); });
    EXPECT_NE(ending.find("Ctrl+C"), std::string::npos) << ending;
    EXPECT_EQ(host("VK5-S001"), before);
    EXPECT_FALSE(exists("A0.BAT"));
}

}  // namespace
}  // namespace vk::test
