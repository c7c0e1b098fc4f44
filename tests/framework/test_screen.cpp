/*
 * Exercises colours, the menu frame, messages, tones, screen saving, blanking and pauses on a
 * headless machine whose cells, speaker, keys and clock the tests can read or script. Setup
 * options reach the runtime through apply(), so a test that changes one must call it before
 * looking at the result. Blanking is driven through wait_key, which uses up scripted idle seconds
 * and keys, and the blanker's state lasts from one run of reads to the next. The pause tests
 * compare times of day, which start again from 0 at midnight.
 */
#include <gtest/gtest.h>

#include "framework/screen.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

TEST(Colors, MessageColoursFollowTheBackgroundAndTheCgaFlag) {
    struct Case {
        const char* name;
        int c5;
        int cga;
        int fg, bg;
    } cases[] = {
        {"black background", 0, 0, 0, 7},       {"blue background", 1, 0, 0, 7},
        {"green background", 2, 0, 7, 0},       {"cyan background", 3, 0, 7, 0},
        {"red background", 4, 0, 0, 7},         {"magenta background", 5, 0, 0, 7},
        {"brown background", 6, 0, 7, 0},       {"white background", 7, 0, 7, 0},
        {"cga uses title colours", 3, 1, 7, 1},
    };
    // Without the CGA flag, backgrounds 2, 3, 6 and 7 give 7 on 0 and the others 0 on 7. With it
    // the pair is C1 on C2; C2 is 1 here so that this result differs from the plain 7 on 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorSet set;
        set.c1 = 7;
        set.c2 = 1;
        set.c5 = c.c5;
        derive_message_colors(set, c.cga);
        EXPECT_EQ(set.message_fg, c.fg);
        EXPECT_EQ(set.message_bg, c.bg);
    }
}

TEST(Colors, OptionNumberIgnoresBlanksAndStopsAtOtherCharacters) {
    struct Case {
        const char* text;
        int number;
    } cases[] = {{"5 ", 5}, {"15", 15},  {"N ", 0}, {"  ", 0}, {"", 0},
                 {" 7", 7}, {"1 5", 15}, {"9A", 9}, {"AB", 0}};
    // Blanks are dropped even between digits, so "1 5" reads as 15, and reading ends at the first
    // other character, so "9A" is 9. Text without a leading number gives 0, which a caller can't
    // tell from a stored 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(option_number(c.text), c.number);
    }
}

TEST_F(RuntimeFixture, ApplySetupTakesColoursAndSoundFromTheOptions) {
    EXPECT_EQ(rt.colors.c1, 7);
    EXPECT_EQ(rt.colors.c2, 1);
    EXPECT_EQ(rt.colors.c3, 1);
    EXPECT_EQ(rt.colors.c4, 0);
    EXPECT_EQ(rt.colors.c5, 3);
    EXPECT_EQ(rt.colors.message_fg, 7);
    EXPECT_EQ(rt.colors.message_bg, 0);
    EXPECT_EQ(rt.sound.sound_on, 1);
    EXPECT_FALSE(rt.blanker.timer_on);

    setup.option(12) = "N ";  // as a wider field of another program may hold it
    setup.option(6) = "5 ";
    setup.option(16) = "C";
    setup.cga_flag = 1;
    // Changing the record does not touch the runtime until this call. The message background then
    // goes from 0 to 1, the value of C2, because the CGA flag is set.
    apply();
    EXPECT_EQ(rt.sound.sound_on, 0);
    EXPECT_EQ(rt.sound.frequency, 0);
    EXPECT_EQ(rt.sound.duration, 0);
    EXPECT_EQ(rt.blanker.dimmer_minutes, 5);
    EXPECT_TRUE(rt.blanker.timer_on);
    EXPECT_EQ(rt.colors.message_fg, 7);
    EXPECT_EQ(rt.colors.message_bg, 1);
}

TEST_F(RuntimeFixture, FrameHasSideBarsAndAStatusLineWithABlinkingEnter) {
    draw_menu_screen(rt, centred("OPTIONS", 80));
    // 73 blanks are left over beside the 7 letters; the odd one goes to the right.
    EXPECT_EQ(row(1), std::string(36, ' ') + "OPTIONS" + std::string(37, ' '));
    EXPECT_EQ(attr(1, 1), make_attr(7, 1));
    for (int r = 2; r <= 24; ++r) {
        SCOPED_TRACE(r);
        // In the PC character set 221 is the left half block and 222 the right half block, so both
        // bars lie against the outer edges of the screen.
        EXPECT_EQ(pc.screen.cell(r, 1).ch, 221);
        EXPECT_EQ(pc.screen.cell(r, 80).ch, 222);
        EXPECT_EQ(attr(r, 1), make_attr(1, 3));  // C2 on C5
        EXPECT_EQ(attr(r, 2), make_attr(0, 3));  // the cleared screen, C4 on C5
    }
    const std::string status = row(25);
    // 9 + 13 + 9 + 19 + 8 makes 58 characters, and the 22 of the notice fill the line to 80. The
    // word "Enter" therefore starts at column 32.
    EXPECT_EQ(status.substr(0, 58), std::string(9, ' ') + "VANTORIK (TM)" + std::string(9, ' ') +
                                        "Enter Activity Code" + std::string(8, ' '));
    EXPECT_EQ(status.substr(58), std::string(kMakersNotice));
    EXPECT_EQ(kMakersNotice.size(), 22u);
    EXPECT_EQ(kMakersNotice.substr(20), "  ");
    // Only the five letters blink; the blank after them already has the plain colour.
    for (int c = 32; c <= 36; ++c) EXPECT_EQ(attr(25, c), make_attr(7 + 16, 1)) << c;
    EXPECT_EQ(attr(25, 37), make_attr(7, 1));
}

TEST_F(RuntimeFixture, ShowMessageShowsAWindowOfTheCentredText) {
    EXPECT_EQ(kMessageLine, std::string(20, ' ') + "Message Line" + std::string(20, ' '));
    EXPECT_EQ(message_text("Matching Colors Error"),
              "               Matching Colors Error                ");
    // The first field counts from 1, so 11 skips ten characters and 32 are shown. Of the 15 blanks
    // before "Matching Colors Error", 5 are left in the window.
    show_message(rt, kMessageLine, {.row = 23, .col = 48, .first = 11, .count = 32}, false);
    EXPECT_EQ(pc.screen.text_at(23, 48, 32), kMessageLine.substr(10, 32));
    EXPECT_EQ(attr(23, 48), make_attr(7, 0));
    show_message(rt, message_text("Matching Colors Error"),
                 {.row = 23, .col = 48, .first = 11, .count = 32}, true);
    EXPECT_EQ(pc.screen.text_at(23, 48, 32), "     Matching Colors Error      ");
    // The last argument chooses blinking, which adds 16 to the foreground and leaves the
    // background alone.
    EXPECT_EQ(attr(23, 48), make_attr(7 + 16, 0));
}

TEST_F(RuntimeFixture, PromptToneRoundsTheFrequencyHalfToEven) {
    struct Case {
        float frequency;
        double heard;
    } cases[] = {{1046.5f, 1046}, {523.25f, 523}, {784.875f, 785},
                 {493.88f, 494},  {440, 440},     {1047.5f, 1048}};
    // The two halves tell the rule: 1046.5 goes down to 1046 but 1047.5 up to 1048, both even.
    // Rounding halves upwards would give 1047 for the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        pc.speaker.tones.clear();
        rt.sound = PromptSound{c.frequency, 2.275f, 1};
        prompt_tone(rt);
        ASSERT_EQ(pc.speaker.tones.size(), 1u);
        EXPECT_EQ(pc.speaker.tones[0].frequency_hz, c.heard);
        EXPECT_FLOAT_EQ(static_cast<float>(pc.speaker.tones[0].duration_ticks), 2.275f);
    }
}

TEST_F(RuntimeFixture, ErrorToneIsThreeBeepsWithInaudiblePausesThenMessageColours) {
    // Colours unlike the message colours, so the checks at the end prove that error_tone changes
    // them. Code that prints in other colours after an error tone has to set them again.
    rt.console.color(1, 2);
    error_tone(rt);
    ASSERT_EQ(pc.speaker.tones.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pc.speaker.tones[2 * i].frequency_hz, 523);
        EXPECT_DOUBLE_EQ(pc.speaker.tones[2 * i].duration_ticks, 2.275);
        // The pauses are tones too, at a pitch nobody hears, which is why three beeps leave six
        // entries in the list.
        EXPECT_EQ(pc.speaker.tones[2 * i + 1].frequency_hz, 32767);
    }
    EXPECT_EQ(rt.console.fg(), rt.colors.message_fg);
    EXPECT_EQ(rt.console.bg(), rt.colors.message_bg);
}

TEST_F(RuntimeFixture, WithSoundOffOnlyTheClickIsHeard) {
    setup.option(12) = "N";
    apply();
    prompt_tone(rt);
    error_tone(rt);
    click(rt);
    // Prompt and error tones add nothing to the list when sound is off, not even the pauses; the
    // click does not depend on the option.
    ASSERT_EQ(pc.speaker.tones.size(), 1u);
    EXPECT_EQ(pc.speaker.tones[0], (Tone{37, 0.1}));
}

TEST_F(RuntimeFixture, SaveAndRestoreCopyARectangleThroughTheOneBuffer) {
    rt.console.print_at(3, 10, "ABCDEF", 4, 2);
    // Two rows of three columns: D at column 13 lies outside, so after the restore a blank stands
    // there.
    save_screen(rt, 3, 10, 4, 12);
    rt.console.color(7, 0);
    rt.console.cls();
    restore_screen(rt, 3, 10, 4, 12);
    EXPECT_EQ(pc.screen.text_at(3, 10, 4), "ABC ");
    EXPECT_EQ(attr(3, 10), make_attr(4, 2));
    EXPECT_EQ(pc.screen.text_at(4, 10, 3), std::string(3, ' '));
    // The buffer fills from its start, so restoring elsewhere moves the saved cells there.
    restore_screen(rt, 10, 1, 10, 3);
    // Restoring does not use up the buffer: the same save serves twice, and a one-row rectangle
    // takes its first three cells.
    EXPECT_EQ(pc.screen.text_at(10, 1, 3), "ABC");
}

// The blanker, driven by the headless clock: idle seconds pass without real time.
struct Blanking : RuntimeFixture {
    // Holds the character and the attribute of each cell, so equal images mean equal colours as
    // well.
    std::string screen_image() const {
        std::string s;
        for (const Cell& c : pc.screen.cells()) {
            s.push_back(static_cast<char>(c.ch));
            s.push_back(static_cast<char>(c.attr));
        }
        return s;
    }
    // Polls the way a menu does until the key script runs out.
    int keys_read = 0;
    std::vector<Key> keys;
    // Returns when the script is empty and leaves the runtime as it is, so a test can queue more
    // idle time or keys and call again. The keys collected add up over the calls.
    void run_menu_reads() {
        try {
            for (;;) keys.push_back(wait_key(rt));
        } catch (const ScriptExhausted&) {
        }
    }
    void SetUp() override {
        RuntimeFixture::SetUp();
        // With this set, wait_key acts on F10 itself and does not hand it to the caller.
        rt.f10_armed = true;
        draw_menu_screen(rt, centred("OPTIONS", 80));
    }
};

TEST_F(Blanking, DimmerOfOneMinuteBlanksAfterSixtyOneIdleSecondsAndTheNextKeyOnlyWakes) {
    setup.option(6) = "1 ";
    apply();
    rt.console.locate(5, 10);
    rt.console.show_cursor(true);
    rt.console.color(0, 3);
    const std::string shown = screen_image();
    pc.keys.idle_seconds(60);
    run_menu_reads();
    EXPECT_FALSE(rt.blanker.screen_blanked) << "60 seconds are not enough";
    EXPECT_TRUE(pc.speaker.tones.empty());

    // The idle count carries over from the first run of reads: 60 + 1 passes the one-minute limit.
    pc.keys.idle_seconds(1);
    run_menu_reads();
    EXPECT_TRUE(rt.blanker.screen_blanked);
    EXPECT_EQ(tones_without_clicks(), (std::vector<Tone>{{523, 3.4125f}}));
    // Blanking overwrites the characters as well as the colours, so waking depends on a saved copy
    // of the screen.
    for (const Cell& c : pc.screen.cells()) ASSERT_EQ(c, (Cell{' ', make_attr(0, 0)}));

    pc.keys.type("1X");
    run_menu_reads();
    EXPECT_FALSE(rt.blanker.screen_blanked);
    EXPECT_EQ(screen_image(), shown);
    EXPECT_EQ(pc.screen.cursor_row(), 5) << "the cursor is back where it was";
    EXPECT_EQ(pc.screen.cursor_col(), 10);
    EXPECT_TRUE(pc.screen.cursor_visible());
    EXPECT_EQ(rt.console.fg(), 0) << "and the colours are no longer 0 on 0";
    EXPECT_EQ(rt.console.bg(), 3);
    ASSERT_EQ(keys.size(), 1u) << "the key that woke the screen does nothing else";
    EXPECT_EQ(keys[0], Key::character('X'));
    EXPECT_TRUE(rt.blanker.timer_on);
}

TEST_F(Blanking, WithoutADimmerTheTimerNeverRunsButF10StillBlanksAndRestores) {
    setup.option(6) = "N ";
    apply();
    // A character the menu frame does not contain, as if typed; redrawing the frame alone could
    // not bring it back.
    rt.console.print_at(3, 46, "7", rt.colors.message_fg, rt.colors.message_bg);
    rt.console.locate(3, 47);
    rt.console.show_cursor(true);
    const std::string shown = screen_image();
    pc.keys.idle_seconds(6000);
    run_menu_reads();
    EXPECT_FALSE(rt.blanker.timer_on);
    EXPECT_FALSE(rt.blanker.screen_blanked);

    pc.keys.extended(scan::kF10);
    run_menu_reads();
    EXPECT_TRUE(rt.blanker.screen_blanked);
    EXPECT_EQ(pc.screen.cell(3, 46).ch, ' ');
    pc.keys.extended(scan::kF10);
    run_menu_reads();
    EXPECT_FALSE(rt.blanker.screen_blanked);
    EXPECT_EQ(screen_image(), shown) << "F10 twice gives back exactly the screen";
    EXPECT_EQ(pc.screen.cursor_row(), 3);
    EXPECT_EQ(pc.screen.cursor_col(), 47);
    EXPECT_TRUE(pc.screen.cursor_visible());
    EXPECT_EQ(rt.console.fg(), rt.colors.message_fg);
    EXPECT_EQ(rt.console.bg(), rt.colors.message_bg);
    EXPECT_TRUE(keys.empty()) << "F10 is the trap's key, never the program's";
}

TEST_F(Blanking, WhileNotAllowedTheDimmerDoesNotCountAndF10FollowsTheProgramsRule) {
    setup.option(6) = "1 ";
    apply();
    bool not_allowed = true;
    rt.blanking_not_allowed = [&] { return not_allowed; };
    // Far more than the 61 seconds that would blank the screen, yet the count stays at 0 while the
    // rule forbids blanking.
    pc.keys.idle_seconds(200);
    run_menu_reads();
    EXPECT_FALSE(rt.blanker.screen_blanked);
    EXPECT_EQ(rt.blanker.idle_seconds, 0);

    // A blanked mark left from before (the options program's colour error came while the
    // screen was blank) is cleared by the options policy and kept by the utilities one.
    struct Case {
        const char* name;
        BlankPolicy policy;
        bool blanked_before;
        bool blanked_after;
        std::size_t tones;
    } cases[] = {{"options", BlankPolicy::kIgnoreKey, false, false, 0},
                 {"options, marked blank", BlankPolicy::kIgnoreKey, true, false, 0},
                 {"utilities", BlankPolicy::kToneOnly, false, false, 1},
                 {"utilities, marked blank", BlankPolicy::kToneOnly, true, true, 1},
                 {"activity log", BlankPolicy::kAlwaysActs, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.policy = c.policy;
        rt.blanker.screen_blanked = c.blanked_before;
        // A count other than 0, so that the reset is visible in each case, including those where
        // the toggle leaves the screen alone.
        rt.blanker.idle_seconds = 30;
        pc.speaker.tones.clear();
        const std::string row5 = row(5);
        blank_toggle(rt);
        EXPECT_EQ(rt.blanker.screen_blanked, c.blanked_after);
        EXPECT_EQ(tones_without_clicks().size(), c.tones);
        EXPECT_EQ(rt.blanker.idle_seconds, 0);
        if (c.policy != BlankPolicy::kAlwaysActs) {
            EXPECT_EQ(row(5), row5);
        }
        // This policy has really blanked the screen in spite of the rule, so a second toggle
        // brings it back.
        if (c.policy == BlankPolicy::kAlwaysActs) blank_toggle(rt);
    }
}

TEST_F(Blanking, IdleCounterWrapsAfterNinetyNineMinutesWhenNothingBlanks) {
    setup.option(6) = "0 ";  // timer running with no dimmer time, as after typing 0
    apply();
    start_timer(rt);
    // 99 minutes are 5940 seconds. The count returns to 0 on the second after that, just as a
    // one-minute dimmer acts on second 61.
    pc.keys.idle_seconds(5941);
    run_menu_reads();
    EXPECT_FALSE(rt.blanker.screen_blanked);
    EXPECT_EQ(rt.blanker.idle_seconds, 0);
}

TEST_F(RuntimeFixture, PauseWaitsByTheClock) {
    const double start = seconds_since_midnight(pc.clock.now());
    pause_seconds(rt, 0.3);
    // The tiny allowance covers rounding in the subtraction; the upper limit lets the clock
    // overshoot by up to 0.05 seconds.
    EXPECT_GE(seconds_since_midnight(pc.clock.now()) - start, 0.3 - 1e-9);
    EXPECT_LT(seconds_since_midnight(pc.clock.now()) - start, 0.35);
}

// A wait that would span midnight first waits for the new day, then waits its time: the
// time of day starts again from 0 there.
TEST_F(RuntimeFixture, PauseAcrossMidnightWaitsForTheNewDayFirst) {
    pc.clock.set(DateTime{1992, 3, 14, 23, 59, 59, 900});
    pause_seconds(rt, 0.3);
    const DateTime end = pc.clock.now();
    EXPECT_EQ(end.day, 15);
    // The 0.1 seconds before midnight do not count towards the pause: the clock stands at 0.3 on
    // the new day, not at 0.2.
    EXPECT_GE(seconds_since_midnight(end), 0.3 - 1e-9);
    EXPECT_LT(seconds_since_midnight(end), 0.35);
}

// A wait that ends exactly at midnight ends there: the time of day jumping back is the
// end of it, not a day more to wait.
TEST_F(RuntimeFixture, PauseEndingAtMidnightEndsThere) {
    // 59.750 + 0.25 is midnight exactly, a time of day the clock does not show because it falls
    // back to 0 there.
    pc.clock.set(DateTime{1992, 3, 14, 23, 59, 59, 750});
    pause_seconds(rt, 0.25);
    const DateTime end = pc.clock.now();
    EXPECT_EQ(end.day, 15);
    EXPECT_LT(seconds_since_midnight(end), 0.05);
}

}  // namespace
}  // namespace vk::test
