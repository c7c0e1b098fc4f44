// A program waiting for a key sleeps until a key comes or a timer is due: over an idle
// minute it wakes for the screen blanker's timeout and for nothing else.
#include <gtest/gtest.h>

#include "options/program.h"
#include "support/options_session.h"

namespace vk::test {
namespace {

struct IdleCase {
    const char* name;
    const char* dimmer;  // the setup's dimmer option
    std::size_t wakes;
    bool blanked;
};

TEST(IdleWakeUps, AnIdleMinuteAtTheMenuWakesOnlyForTheBlanker) {
    const IdleCase cases[] = {
        {"no dimmer", "N ", 0, false},
        {"a dimmer of one minute", "1 ", 1, true},
        {"a dimmer of two minutes", "2 ", 0, false},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.write_setup(with_options(named_colour_setup(), {{6, c.dimmer}}));
        // The timer starts with the program; its sixty-first tick blanks a one-minute
        // dimmer.
        s.hm.keys.idle_seconds(61);
        bool blanked = false;
        s.hm.keys.then([&] {
            const auto& frames = s.hm.display.frames;
            blanked = !frames.empty() && frames.back().find_first_not_of(" \n") == std::string::npos;
        });
        s.hm.keys.press(Key::character(ascii::kEsc)).press(Key::character(ascii::kEsc));
        try {
            run_options(s.hm.machine());
        } catch (const ScriptExhausted&) {
        }
        EXPECT_EQ(s.hm.keys.wakes(), c.wakes);
        EXPECT_EQ(blanked, c.blanked);
    }
}

}  // namespace
}  // namespace vk::test
