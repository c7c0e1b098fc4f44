// The options program's start-up: options fitted to their widths, sound, dimmer and
// colours from the options as fitted, and the expanded log setting noted.
#include <gtest/gtest.h>

#include "framework/text.h"
#include "options/start.h"
#include "options/tables.h"
#include "support/options_session.h"

namespace vk::test {

using namespace vk::options;
namespace {

// Starts the options program from a given setup and checks the state it builds, without going
// through the menu. Each option is first cut or padded to its width, and the colours, the dimmer
// and the sound are then taken from the fitted text, so a cut option changes what they get. The
// later tests take one setting each, including blank, missing and odd values.
TEST(OptionsStartup, FitsEveryOptionToItsWidth) {
    SetupRecord r = named_colour_setup();
    // Emptied first, so that the options not set below show the padding: option 2 comes back as
    // one space.
    for (int n = 1; n <= kOptionCount; ++n) r.option(n) = "";
    r.option(1) = "75";
    r.option(3) = "1";
    r.option(6) = "123";
    r.option(10) = "A NAME LONGER THAN FOURTEEN";
    r.option(14) = "5";
    // These get no text check of their own; the loop over the widths below covers them.
    for (int n = 17; n <= 22; ++n) r.option(n) = "RESERVED";
    Session s;
    s.start(r);
    const SetupRecord& got = s.s().setup;
    EXPECT_EQ(got.option(1), "7");
    EXPECT_EQ(got.option(2), " ");
    EXPECT_EQ(got.option(3), "1 ");
    EXPECT_EQ(got.option(6), "12");
    EXPECT_EQ(got.option(10), "A NAME LONGER ");
    EXPECT_EQ(got.option(14), "5 ");
    for (int n = 1; n <= kOptionCount; ++n) {
        EXPECT_EQ(static_cast<int>(got.option(n).size()), option_width(n)) << "option " << n;
    }
    // Colours and dimmer follow the options as fitted.
    EXPECT_EQ(s.s().rt.colors.c1, 7);
    // The stored 123 was cut to 12 before it was read as minutes.
    EXPECT_EQ(s.s().rt.blanker.dimmer_minutes, 12);
    EXPECT_TRUE(s.s().rt.blanker.timer_on);
}

TEST(OptionsStartup, EmptyFileShowsBlankOptionsInColour0) {
    Session s;
    // The file exists but holds nothing, so each option comes back as spaces of its full width.
    s.start_with_text("");
    for (int n = 1; n <= kOptionFieldCount; ++n) {
        EXPECT_EQ(s.s().setup.option(n),
                  std::string(static_cast<std::size_t>(option_width(n)), ' '))
            << "option " << n;
    }
    const ColorSet& c = s.s().rt.colors;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. A blank colour option counts as 0.
    EXPECT_EQ((std::array{c.c1, c.c2, c.c3, c.c4, c.c5}), (std::array{0, 0, 0, 0, 0}));
    EXPECT_EQ(c.message_fg, 0);
    EXPECT_EQ(c.message_bg, 7);
    EXPECT_EQ(s.s().rt.sound.sound_on, 1) << "blank is not N";
    s.edit(1);
    EXPECT_EQ(s.hm.screen.text_at(3, 46, 1), " ");
    // The same pair as the message colours above, 0 on 7.
    EXPECT_EQ(s.cell(3, 46).attr, make_attr(0, 7));
}

TEST(OptionsStartup, MissingFileIsCreatedEmpty) {
    Session s;
    // The state is made by hand, with no setup record or text given, and has to exist before
    // start_options can fill it.
    s.state = std::make_unique<OptionsState>(s.hm.machine());
    start_options(s.s());
    EXPECT_TRUE(s.has_file("VK5-S001"));
    // The padding happens in memory only: the new file stays at zero bytes while option 1 already
    // reads as a space.
    EXPECT_EQ(s.file("VK5-S001"), "");
    EXPECT_EQ(s.s().setup.option(1), " ");
}

TEST(OptionsStartup, SoundOffWhenOption12IsN) {
    // With or without the padding, N turns the sound off, and the pair is zeroed both in the
    // running sound and in the setup record.
    for (const std::string_view stored : {"N", "N "}) {
        SCOPED_TRACE(std::string("option 12 stored as \"") + std::string(stored) + "\"");
        Session s;
        s.start(with_options(named_colour_setup(), {{12, std::string(stored)}}));
        EXPECT_EQ(s.s().rt.sound.sound_on, 0);
        EXPECT_EQ(s.s().rt.sound.frequency, 0.0f);
        EXPECT_EQ(s.s().rt.sound.duration, 0.0f);
        EXPECT_EQ(s.s().setup.prompt_frequency, 0.0f);
        EXPECT_EQ(s.s().setup.prompt_duration, 0.0f);
    }
}

TEST(OptionsStartup, SoundOnTakesThePairOfTheFile) {
    // Anything tried here other than N leaves the sound on, 4 as well as the blank of the empty
    // file.
    SetupRecord r = with_options(named_colour_setup(), {{12, "4"}});
    // Both values are exact in binary, 784 + 7/8 and 2 + 27/32, so they can be compared without a
    // tolerance.
    r.prompt_frequency = 784.875f;
    r.prompt_duration = 2.84375f;
    Session s;
    s.start(r);
    EXPECT_EQ(s.s().rt.sound.sound_on, 1);
    EXPECT_EQ(s.s().rt.sound.frequency, 784.875f);
    EXPECT_EQ(s.s().rt.sound.duration, 2.84375f);
}

TEST(OptionsStartup, NotesTheExpandedLogSetting) {
    Session s;
    s.start(with_options(named_colour_setup(), {{7, "Y"}, {8, "2"}}));
    // Kept as option 8's text, not as a number. Option 7 at Y with option 8 at 2 is also the pair
    // the leaving tests start from for the total log.
    EXPECT_EQ(s.s().expanded_log_at_start, "2");
}

TEST(OptionsStartup, DimmerFromOption6) {
    struct Case {
        const char* stored;
        int minutes;
        bool timer;
    };
    // Text that is no number gives 0 minutes, and 0 minutes leaves the timer off. Each value is
    // already two characters long, so fitting leaves it alone and AB is still there afterwards.
    for (const Case& c :
         {Case{"5 ", 5, true}, Case{"N ", 0, false}, Case{"AB", 0, false}, Case{"99", 99, true}}) {
        SCOPED_TRACE(c.stored);
        Session s;
        s.start(with_options(named_colour_setup(), {{6, c.stored}}));
        EXPECT_EQ(s.s().rt.blanker.dimmer_minutes, c.minutes);
        EXPECT_EQ(s.s().rt.blanker.timer_on, c.timer);
        EXPECT_EQ(s.s().setup.option(6), c.stored) << "shown and kept as it stands";
    }
}

TEST(OptionsStartup, OutOfRangeColoursAreTakenAsTheyStand) {
    Session s;
    // Both fit their widths, one and two characters, so 9 and 20 arrive uncut; start-up neither
    // clamps them nor sets colour_error.
    s.start(with_options(named_colour_setup(), {{1, "9"}, {3, "20"}}));
    EXPECT_EQ(s.s().rt.colors.c1, 9);
    EXPECT_EQ(s.s().rt.colors.c3, 20);
    EXPECT_FALSE(s.s().colour_error);
}

TEST(OptionsStartup, BlankingPolicyIsTheOptionsPrograms) {
    Session s;
    s.start(named_colour_setup());
    EXPECT_EQ(s.s().rt.policy, BlankPolicy::kIgnoreKey);
    EXPECT_TRUE(s.s().rt.f10_armed);
    EXPECT_FALSE(s.s().rt.blanking_not_allowed());
    // Set after start-up, and the next call already sees it: the answer is worked out at each
    // call, not stored at the start.
    s.s().colour_error = true;
    EXPECT_TRUE(s.s().rt.blanking_not_allowed());
}

}  // namespace
}  // namespace vk::test
