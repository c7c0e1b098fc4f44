// Keys typed while a too small terminal shows its notice instead of the screen.
#include <gtest/gtest.h>

#include "options/program.h"
#include "support/options_session.h"
#include "support/runtime_fixture.h"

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

}  // namespace
}  // namespace vk::test
