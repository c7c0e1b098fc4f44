// A program waiting for a key sleeps until a key comes or a timer is due: over an idle
// minute it wakes for the screen blanker's timeout and for nothing else.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/runtime.h"
#include "framework/screen.h"
#include "options/program.h"
#include "platform/headless.h"
#include "platform/host/host_printer.h"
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
            blanked =
                !frames.empty() && frames.back().find_first_not_of(" \n") == std::string::npos;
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

// A print command that outlived its job is reaped once it ends, while the program waits
// for a key: it is not left for the next program, which would never reap it.
TEST(IdleWakeUps, AWaitingProgramReapsAPrintCommandThatEnded) {
    HeadlessMachine pc;
    HostPrinter printer("|cat >/dev/null; sleep 0.1", std::nullopt, nullptr,
                        std::chrono::milliseconds(20));
    ASSERT_TRUE(printer.write("Report\r\n"));
    EXPECT_FALSE(printer.end_job());
    ASSERT_EQ(printer.stray_commands(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the command has ended

    Machine m{pc.screen, pc.display, pc.keys, pc.clock, pc.speaker, printer, pc.disk, Bios{}};
    Runtime rt(m, BlankPolicy::kToneOnly);
    pc.keys.idle_seconds(10).type("X");
    EXPECT_EQ(wait_key(rt), Key::character('X'));
    EXPECT_EQ(printer.stray_commands(), 0u) << "the ended command was left behind";
    EXPECT_EQ(pc.keys.wakes(), 1u) << "one look for it, none once it was reaped";
}

}  // namespace
}  // namespace vk::test
