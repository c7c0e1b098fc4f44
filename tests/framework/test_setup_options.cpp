/*
 * Checks what the stored setup options mean when a program starts: whether the sound is off, and
 * whether a blank first option is a first run or a damaged file. Most tests work on a SetupRecord
 * in memory. The start-up test writes the record to a headless machine first, because
 * start_with_setup reads it from there and fills both the runtime and an empty record.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/setup_options.h"
#include "framework/startup.h"
#include "platform/dos_error.h"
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
        // Frequency and duration must both be 0 exactly when the sound is off. Blanks around the N
        // are ignored but its case is not: "n" leaves the prompt tone as it was.
        EXPECT_EQ(s.prompt_frequency == 0 && s.prompt_duration == 0, c.off);
    }
}

TEST(SetupOptions, FirstRunIsABlankFirstOptionWithNothingToLose) {
    struct Case {
        const char* name;
        std::function<void(SetupRecord&)> change;
        bool first_run;
    } cases[] = {
        {"nothing at all", [](SetupRecord&) {}, true},
        {"as the options program writes it unset",
         [](SetupRecord& s) {
             // Each option is filled with blanks to its own width, so a field of blanks has to
             // count as unset just like an empty string.
             for (int n = 1; n <= 16; ++n) s.option(n) = std::string(option_width(n), ' ');
             s.system_name = "   ";
             s.system_password = std::string(8, ' ');
         },
         true},
        {"first option set", [](SetupRecord& s) { s.option(kTitleForeground) = "7"; }, false},
        {"first option set, nothing else", [](SetupRecord& s) { s.option(kTitleForeground) = "0"; },
         false},
    };
    // The first option is judged by its text and not its value: a stored "0" counts as set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRecord s;
        c.change(s);
        EXPECT_EQ(is_first_run(s), c.first_run);
    }
}

TEST(SetupOptions, BlankFirstOptionBesideTheOwnersDataIsADamagedFile) {
    struct Case {
        const char* name;
        std::function<void(SetupRecord&)> change;
    } cases[] = {
        {"a system name", [](SetupRecord& s) { s.system_name = "MY SHELL"; }},
        {"a system password", [](SetupRecord& s) { s.system_password = "QX7#    "; }},
        {"an activity name", [](SetupRecord& s) { s.activities[4].name = "Letters"; }},
        {"a sub activity command", [](SetupRecord& s) { s.activities[21].subs[7].command = "WP"; }},
        {"a blank first option beside a name",
         [](SetupRecord& s) {
             s.option(kTitleForeground) = " ";
             s.system_name = "MY SHELL";
         }},
    };
    // One filled field beside the blank option is enough, even a command deep inside a sub
    // activity, so the check has to go through the nested lists too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRecord s;
        c.change(s);
        try {
            // For a damaged file the answer is an exception, not false; a normal return of either
            // value fails the case, and the loop goes on.
            is_first_run(s);
            ADD_FAILURE() << "taken for a first run";
        } catch (const DosError& e) {
            EXPECT_EQ(e.code(), DosErrorCode::kInvalidData);
            EXPECT_EQ(e.file(), "VK5-S001");
            EXPECT_EQ(e.line(), 619);
        }
    }
}

// Every program starts through these steps: a sound option of another program's making,
// filled to a wider field, still silences both the runtime and the record.
TEST(SetupOptions, StartUpSilencesRuntimeAndRecordWhenTheSoundIsOff) {
    for (const char* stored : {"N", "N  "}) {
        SCOPED_TRACE(stored);
        // A new machine for each spelling, so no setup file is left over from the case before.
        HeadlessMachine pc;
        SetupRecord written = colour_setup();
        written.option(kSound) = stored;
        write_setup(pc, written);
        Runtime rt(pc.machine(), BlankPolicy::kIgnoreKey);
        SetupRecord setup;
        ASSERT_TRUE(start_with_setup(rt, setup));
        EXPECT_EQ(rt.sound.sound_on, 0);
        EXPECT_EQ(setup.prompt_frequency, 0);
        EXPECT_EQ(setup.prompt_duration, 0);
    }
    // The same steps with the sound left on: they show that the zeros above come from the option
    // and not from start-up itself.
    HeadlessMachine pc;
    write_setup(pc, colour_setup());
    Runtime rt(pc.machine(), BlankPolicy::kIgnoreKey);
    SetupRecord setup;
    ASSERT_TRUE(start_with_setup(rt, setup));
    EXPECT_EQ(rt.sound.sound_on, 1);
    EXPECT_EQ(setup.prompt_frequency, 523.25f);
}

}  // namespace
}  // namespace vk::test
