#include <gtest/gtest.h>

#include "framework/setup_options.h"
#include "framework/startup.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

TEST(SetupOptions, SoundIsOffOnlyForAnNWithOrWithoutBlanks) {
    struct Case {
        const char* stored;
        bool off;
    } cases[] = {{"N", true}, {"N  ", true}, {" N", true}, {"3", false}, {"", false}, {"n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetupRecord s = colour_setup();
        s.option(kSound) = c.stored;
        EXPECT_EQ(sound_off(s), c.off);
        silence_prompt_if_sound_off(s);
        EXPECT_EQ(s.prompt_frequency == 0 && s.prompt_duration == 0, c.off);
    }
}

TEST(SetupOptions, FirstRunIsAnEmptyFirstOption) {
    SetupRecord s;
    EXPECT_TRUE(is_first_run(s));
    s.option(kTitleForeground) = " ";
    EXPECT_FALSE(is_first_run(s));
}

// Every program starts through these steps: a sound option of another program's making,
// filled to a wider field, still silences both the runtime and the record.
TEST(SetupOptions, StartUpSilencesRuntimeAndRecordWhenTheSoundIsOff) {
    for (const char* stored : {"N", "N  "}) {
        SCOPED_TRACE(stored);
        HeadlessMachine pc;
        SetupRecord written = colour_setup();
        written.option(kSound) = stored;
        write_setup(pc, written);
        Runtime rt(pc.machine(), BlankPolicy::kOptions);
        SetupRecord setup;
        ASSERT_TRUE(start_with_setup(rt, setup));
        EXPECT_EQ(rt.sound.sound_on, 0);
        EXPECT_EQ(setup.prompt_frequency, 0);
        EXPECT_EQ(setup.prompt_duration, 0);
    }
    HeadlessMachine pc;
    write_setup(pc, colour_setup());
    Runtime rt(pc.machine(), BlankPolicy::kOptions);
    SetupRecord setup;
    ASSERT_TRUE(start_with_setup(rt, setup));
    EXPECT_EQ(rt.sound.sound_on, 1);
    EXPECT_EQ(setup.prompt_frequency, 523.25f);
}

}  // namespace
}  // namespace vk::test
