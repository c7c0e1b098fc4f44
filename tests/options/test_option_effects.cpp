// What typed options do at once: colours on the screen being edited, the matching-colours
// refusals, the sound levels, the dimmer and the monitor type.
#include <gtest/gtest.h>

#include "options/tables.h"
#include "support/options_session.h"

namespace vk::test {

using namespace vk::options;
namespace {

int fg_at(Session& s, int r, int c) {
    return attr_fg(s.cell(r, c).attr);
}
int bg_at(Session& s, int r, int c) {
    return attr_bg(s.cell(r, c).attr);
}

// The colour first run: C1 7, C2 1, C3 1, C4 0, C5 3; fields 7 on 0.
TEST(OptionColours, TitleForegroundRepaintsNotesAtOnceButNotTheTitle) {
    Session s;
    s.start(named_colour_setup());
    s.keys("2");
    s.edit(1);
    EXPECT_EQ(s.s().rt.colors.c1, 2);
    // The notes take the new foreground 2 over the title background, which is still 1.
    EXPECT_EQ(fg_at(s, 15, 48), 2) << "screen 1's notes are in the title colours";
    EXPECT_EQ(bg_at(s, 15, 48), 1);
    EXPECT_EQ(fg_at(s, 25, 2), 2) << "the legend's key";
    EXPECT_EQ(fg_at(s, 1, 1), 7) << "a partial painting leaves the title as it was";
}

TEST(OptionColours, TextForegroundRepaintsLabels) {
    Session s;
    s.start(named_colour_setup());
    // Three downs lead from option 1 to option 4, the text foreground. Its background comes from
    // option 5 and stays 3.
    s.keys("<down><down><down>5");
    s.edit(1);
    for (int row : {3, 5, 7, 9, 11, 13, 23}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(fg_at(s, row, 2), 5);
        EXPECT_EQ(bg_at(s, row, 2), 3);
    }
    EXPECT_EQ(fg_at(s, 20, 46), 5) << "the column ruler";
}

TEST(OptionColours, CodeColourShowsInTheWordCode) {
    Session s;
    s.start(named_colour_setup());
    // 1, then right, then 2 fills both places of the two-digit field and gives colour 12.
    s.keys("<down><down>1<right>2");
    s.edit(1);
    EXPECT_EQ(s.s().rt.colors.c3, 12);
    EXPECT_EQ(s.hm.screen.text_at(7, 2, 44),
              "Activity Code Foreground Color " + std::string(10, '.') + " = ");
    // The label starts in column 2 and Activity with its blank takes nine columns, so the word
    // Code stands in columns 11 to 14.
    for (int col = 11; col <= 14; ++col) EXPECT_EQ(fg_at(s, 7, col), 12) << "column " << col;
    EXPECT_EQ(fg_at(s, 7, 2), 0) << "the rest of the label stays in the text colour";
}

TEST(OptionColours, BackgroundRepaintsTheWholeScreenAndTheFieldColours) {
    Session s;
    s.start(named_colour_setup());
    s.keys("<down><down><down><down>4");
    s.edit(1);
    EXPECT_EQ(bg_at(s, 2, 1), 4) << "the screen is cleared in the new background";
    EXPECT_EQ(bg_at(s, 24, 79), 4);
    EXPECT_EQ(s.row(1).substr(70), "SCREEN 01 ") << "the title is painted again";
    // Over background 4 the fields are black on white.
    EXPECT_EQ(fg_at(s, 3, 46), 0);
    EXPECT_EQ(bg_at(s, 3, 46), 7);
    // Eight samples of four characters make 32 columns, from 49 to 80.
    std::string samples;
    for (int n = 0; n <= 7; ++n) samples += " " + std::to_string(n) + "  ";
    EXPECT_EQ(s.hm.screen.text_at(3, 49, 32), samples) << "the samples are painted again";
}

TEST(OptionColours, MonitorCgaTakesTitleColoursForFields) {
    Session s;
    s.start(named_colour_setup());
    // Four downs on screen 2 reach the monitor type. With C the fields change from 7 on 0 to the
    // title's pair, 7 on 1.
    s.keys("<down><down><down><down>C");
    s.edit(2);
    EXPECT_EQ(s.s().setup.cga_flag, 1);
    for (int row : {3, 5, 7, 9, 11}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(fg_at(s, row, 46), 7);
        EXPECT_EQ(bg_at(s, row, 46), 1);
    }
    EXPECT_EQ(bg_at(s, 13, 2), 1) << "the message area";
}

const std::string kMatchingWindow = "     Matching Colors Error      ";
const std::string kMessageWindow = "          Message Line          ";

// The error sounds as three beeps, six tones in all: each 523 Hz tone is followed by an equally
// long one at 32767 Hz, which is above human hearing and so acts as a pause.
std::vector<Tone> error_tones() {
    std::vector<Tone> t;
    for (int i = 0; i < 3; ++i) {
        t.push_back({523.0, 2.275});
        t.push_back({32767.0, 2.275});
    }
    return t;
}

// Looks at the end of the list alone, because the start prompt and key clicks come before the
// error. The size check must come first: with fewer tones than the tail, the start position would
// lie before the list.
bool ends_with(const std::vector<Tone>& tones, const std::vector<Tone>& tail) {
    return tones.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), tones.end() - static_cast<long>(tail.size()));
}

struct ClashCase {
    std::string_view name;
    std::string_view keys;
};
// GoogleTest finds this function by the argument's type and prints the case name in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}

// The clashes follow from the first run's colours. Title 1 meets its own background 1; background
// 1 meets the code colour and background 0 the text colour; code 3 and text 3 meet background 3.
const ClashCase kClashCases[] = {
    {"title_on_its_own_colour", "1"},
    {"background_like_code", "<down><down><down><down>1"},
    {"background_like_text", "<down><down><down><down>0"},
    {"code_like_background", "<down><down>3"},
    {"text_like_background", "<down><down><down>3"},
};

class MatchingColours : public ::testing::TestWithParam<ClashCase> {};

TEST_P(MatchingColours, ShowTheErrorWithThreeBeeps) {
    Session s;
    s.start(named_colour_setup());
    s.keys(GetParam().keys);
    s.edit(1);
    // Typing the digit is enough to raise the error; no key that leaves the field is needed.
    EXPECT_TRUE(s.s().colour_error);
    EXPECT_EQ(s.hm.screen.text_at(23, 48, 32), kMatchingWindow);
    EXPECT_TRUE(attr_blink(s.cell(23, 55).attr));
    EXPECT_TRUE(ends_with(s.hm.speaker.tones, error_tones()));
}

// The case name becomes part of the test's name, so it may hold only letters, digits and
// underscores, and no two cases may share one.
INSTANTIATE_TEST_SUITE_P(Clashes, MatchingColours, ::testing::ValuesIn(kClashCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MatchingColours, RefuseSavingAndScreenSwitchUntilMended) {
    Session s;
    s.start(named_colour_setup());
    const std::string before = s.file("VK5-S001");
    s.keys("<down><down><down><down>1<esc><pgdn><pgup>");
    s.edit(1);
    EXPECT_EQ(s.file("VK5-S001"), before) << "ESC saved nothing";
    EXPECT_EQ(s.s().screen_number, 1);
    EXPECT_EQ(s.row(1).substr(70), "SCREEN 01 ");
    // One prompt tone belongs to the start, and one to each of the three refused keys: Esc, PgDn
    // and PgUp.
    EXPECT_EQ(count_tones(s.hm.speaker.tones, level3_prompt()), 1 + 3);
    EXPECT_EQ(s.hm.screen.text_at(23, 48, 32), kMatchingWindow) << "the error stays shown";
}

TEST(MatchingColours, ErrorStaysThroughOtherFieldsAndIsShownAgain) {
    Session s;
    s.start(named_colour_setup());
    // Six downs lead to option 7, where Y is accepted and stored although the clash in option 1 is
    // still there.
    s.keys("1<down><down><down><down><down><down>Y");
    s.edit(1);
    EXPECT_TRUE(s.s().colour_error);
    EXPECT_EQ(s.s().setup.option(7), "Y");
    // One error sequence holds three tones of 32767 Hz, so six mean that it was played twice: for
    // the 1 and for the Y.
    EXPECT_EQ(count_tones(s.hm.speaker.tones, Tone{32767.0, 2.275}), 6)
        << "the second accepted character repeats the error";
}

TEST(MatchingColours, MendingTheColourClearsTheErrorAndAllowsSaving) {
    Session s;
    s.start(named_colour_setup());
    // Background 1 clashes with the code colour. The 2 overtypes it in the same field and clashes
    // with nothing, so the Esc is accepted and saves.
    s.keys(
        "<down><down><down><down>1"
        "2<esc>");
    s.edit_until_saved(1);
    EXPECT_FALSE(s.s().colour_error);
    EXPECT_EQ(s.s().setup.option(5), "2");
    // In the saved file option n stands at index 617 + n, quotes included, so 622 is option 5.
    EXPECT_EQ(crlf_lines(s.file("VK5-S001"))[622], "\"2\"");
}

TEST(MatchingColours, ClearedErrorRestoresTheMessageLine) {
    Session s;
    s.start(named_colour_setup());
    s.keys(
        "1"
        "5");
    // Title 5 over background 1 is readable again, so the window goes back to its plain heading
    // and stops blinking.
    s.edit(1);
    EXPECT_FALSE(s.s().colour_error);
    EXPECT_EQ(s.hm.screen.text_at(23, 48, 32), kMessageWindow);
    EXPECT_FALSE(attr_blink(s.cell(23, 55).attr));
}

TEST(MatchingColours, LoadedMatchingColoursAreNotAnErrorUntilAColourIsTyped) {
    Session s;
    // Option 1 is loaded as 1, the same as the title's background. The comparison is made when a
    // colour is typed, so a setup that already clashes can still be saved unchanged.
    s.start(with_options(named_colour_setup(), {{1, "1"}}));
    s.keys("<esc>");
    s.edit_until_saved(1);
    EXPECT_FALSE(s.s().colour_error);
    EXPECT_EQ(crlf_lines(s.file("VK5-S001"))[618], "\"1\"");
}

struct SoundCase {
    char key;
    float frequency;
    float duration;
    // The frequency as the speaker gets it, in whole hertz: 784.875 becomes 785, and 1046.5,
    // exactly half way, goes to the even 1046.
    double heard_hz;
};
const SoundCase kSoundCases[] = {
    {'1', 440.0f, 4.55f, 440},      {'2', 493.88f, 3.98125f, 494}, {'3', 523.25f, 3.4125f, 523},
    {'4', 784.875f, 2.84375f, 785}, {'5', 1046.5f, 2.275f, 1046},
};

TEST(SoundLevels, EachLevelSetsThePairAndPlaysItsToneOnce) {
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(std::string("level ") + c.key);
        Session s;
        // Starting with the sound off keeps the start prompt out of the list, so the tones
        // compared below all come from the two keys.
        s.start(with_options(named_colour_setup(), {{12, "N"}}));
        s.keys(std::string(1, c.key) + "A");
        s.edit(2);
        EXPECT_EQ(s.s().setup.prompt_frequency, c.frequency);
        EXPECT_EQ(s.s().setup.prompt_duration, c.duration);
        EXPECT_EQ(s.s().rt.sound.sound_on, 1);
        // Silent at the start (sound off); then the new tone, the click, and the new tone
        // again for the refused letter.
        const Tone tone{c.heard_hz, static_cast<double>(c.duration)};
        const std::vector<Tone> expected = {tone, click_tone(), tone};
        EXPECT_EQ(s.hm.speaker.tones, expected);
    }
}

TEST(SoundLevels, OffSilencesPromptAndErrorTonesButNotTheClick) {
    Session s;
    s.start(named_colour_setup());
    // Screen 2 opens on option 12. N is accepted and 6 refused; PgDn then switches to screen 1,
    // where 1 makes the title the same colour as its background.
    s.keys("N6<pgdn>1");
    s.edit(2);
    EXPECT_EQ(s.s().setup.prompt_frequency, 0.0f);
    EXPECT_EQ(s.s().setup.prompt_duration, 0.0f);
    EXPECT_EQ(s.s().rt.sound.sound_on, 0);
    // Start prompt, click for N, nothing for the refused 6, the switch's click, the
    // click for 1, and a silent error tone.
    const std::vector<Tone> expected = {level3_prompt(), click_tone(), click_tone(), click_tone()};
    EXPECT_EQ(s.hm.speaker.tones, expected);
    EXPECT_TRUE(s.s().colour_error);
}

TEST(SoundLevels, StartWithSoundOffForcesThePairToZero) {
    // Option 12 says off while the stored pair is still that of level 3. The option wins: no tone
    // sounds even at the start, and the pair is saved as 0,0.
    SetupRecord r = with_options(named_colour_setup(), {{12, "N"}});
    r.prompt_frequency = 523.25f;
    r.prompt_duration = 3.4125f;
    Session s;
    s.start(r);
    s.keys("<esc>");
    s.edit_until_saved(1);
    EXPECT_TRUE(s.hm.speaker.tones.empty());
    EXPECT_EQ(crlf_lines(s.file("VK5-S001"))[640], "0,0");
}

TEST(Dimmer, TypedMinutesBlankTheScreenAfterThatLongIdle) {
    // The dimmer is set to one minute. At 60 idle seconds the screen is still lit and at 61 it is
    // blank, so the time must be passed, not just reached.
    for (const auto& [idle, blanked] : {std::pair{60, false}, std::pair{61, true}}) {
        SCOPED_TRACE(idle);
        Session s;
        s.start(named_colour_setup());
        s.keys("<down><down><down><down><down>1");
        s.hm.keys.idle_seconds(idle);
        s.edit(1);
        EXPECT_EQ(s.s().rt.blanker.dimmer_minutes, 1);
        EXPECT_EQ(s.s().rt.blanker.screen_blanked, blanked);
        EXPECT_EQ(s.row(1) == std::string(80, ' '), blanked);
    }
}

TEST(Dimmer, NStopsTheTimer) {
    Session s;
    s.start(with_options(named_colour_setup(), {{6, "1 "}}));
    EXPECT_TRUE(s.s().rt.blanker.timer_on);
    s.keys("<down><down><down><down><down>N");
    // Twice the loaded dimmer time of one minute, so a timer that was still running would have
    // blanked the screen.
    s.hm.keys.idle_seconds(120);
    s.edit(1);
    EXPECT_FALSE(s.s().rt.blanker.timer_on);
    EXPECT_EQ(s.s().rt.blanker.dimmer_minutes, 0);
    EXPECT_FALSE(s.s().rt.blanker.screen_blanked);
}

TEST(Dimmer, ZeroMinutesStartsTheTimerButNeverBlanks) {
    Session s;
    s.start(named_colour_setup());
    // 0 is not the same as N: it leaves the timer on. Zero minutes must still not be taken as a
    // limit that any idle time exceeds.
    s.keys("<down><down><down><down><down>0");
    s.hm.keys.idle_seconds(200);
    s.edit(1);
    EXPECT_TRUE(s.s().rt.blanker.timer_on);
    EXPECT_EQ(s.s().rt.blanker.dimmer_minutes, 0);
    EXPECT_FALSE(s.s().rt.blanker.screen_blanked);
}

TEST(Dimmer, NoBlankingWhileAColourErrorIsPending) {
    Session s;
    s.start(with_options(named_colour_setup(), {{6, "1 "}}));
    s.keys("1");
    // 130 seconds are well past the one-minute dimmer, and F10 then asks for blanking outright.
    // Neither may hide the error, and the idle count stays at 0 meanwhile.
    s.hm.keys.idle_seconds(130);
    s.keys("<f10>");
    s.edit(1);
    EXPECT_TRUE(s.s().colour_error);
    EXPECT_FALSE(s.s().rt.blanker.screen_blanked);
    EXPECT_EQ(s.s().rt.blanker.idle_seconds, 0);
    EXPECT_EQ(s.hm.screen.text_at(23, 48, 32), kMatchingWindow);
}

TEST(Dimmer, F10BlanksAndRestoresTheScreen) {
    Session typed;
    typed.start(named_colour_setup());
    typed.keys("5");
    typed.edit(1);

    Session blanked;
    blanked.start(named_colour_setup());
    blanked.keys("5<f10>");
    blanked.edit(1);
    EXPECT_TRUE(blanked.s().rt.blanker.screen_blanked);
    EXPECT_EQ(blanked.row(3), std::string(80, ' '));

    Session restored;
    restored.start(named_colour_setup());
    restored.keys("5<f10><f10>");
    restored.edit(1);
    EXPECT_FALSE(restored.s().rt.blanker.screen_blanked);
    // Compares every cell with a session that typed the same 5 and was never blanked, so
    // characters and colours must both return, the new title colour included.
    EXPECT_EQ(restored.hm.screen.cells(), typed.hm.screen.cells());
}

TEST(LineFeeds, AltLFeedsTheCountOfField14) {
    Session s;
    s.start(named_colour_setup());
    // Two downs lead from option 12 to option 14. Its 3 becomes the line feed count, which Alt L
    // sends as three CR LF pairs.
    s.keys("<down><down>3<altl>");
    s.edit(2);
    EXPECT_EQ(s.s().setup.line_feed_count, 3);
    EXPECT_EQ(s.hm.printer.output, "\r\n\r\n\r\n");
    EXPECT_EQ(count_tones(s.hm.speaker.tones, level3_prompt()), 1) << "no refusal";
}

TEST(LineFeeds, AltLWithPrinterOfflineGivesThePromptTone) {
    Session s;
    s.start(named_colour_setup());
    s.hm.printer.status_byte = 0x18;
    s.keys("<down><down>3<altl>");
    s.edit(2);
    EXPECT_EQ(s.hm.printer.output, "");
    // The first tone is the start prompt, the second the refusal of Alt L.
    EXPECT_EQ(count_tones(s.hm.speaker.tones, level3_prompt()), 2);
}

// A print command that fails (|false) fails the very job it was given.
TEST(LineFeeds, AltLWithAPrinterThatFailsTheJobGivesThePromptTone) {
    Session s;
    s.start(named_colour_setup());
    s.hm.printer.fail_job_ends = true;
    s.keys("<down><down>3<altl>");
    s.edit(2);
    // The job did reach the printer and failed there, so the refusal tone has to come from the
    // job's own result.
    EXPECT_EQ(s.hm.printer.jobs, 1);
    EXPECT_EQ(count_tones(s.hm.speaker.tones, level3_prompt()), 2)
        << "the failed job went unnoticed";
}

TEST(LineFeeds, AltLIsRefusedOnScreen1) {
    Session s;
    SetupRecord r = named_colour_setup();
    // A count of 2 is set both in the record and in option 14, so the refusal comes from being on
    // screen 1 and not from having nothing to feed.
    r.line_feed_count = 2;
    s.start(with_options(r, {{14, "2 "}}));
    s.keys("<altl>");
    s.edit(1);
    EXPECT_EQ(s.hm.printer.output, "");
    EXPECT_EQ(count_tones(s.hm.speaker.tones, level3_prompt()), 2);
}

// Backspace blanks a two-digit field without typing into it: what is worked out from the
// field follows all the same.
TEST(DerivedValues, BackspaceInTheLineFeedsFieldClearsTheCount) {
    Session s;
    SetupRecord r = named_colour_setup();
    r.line_feed_count = 12;
    s.start(with_options(r, {{14, "12"}}));
    // Right moves to the second digit and Backspace turns the field from 12 into 0. Alt L follows
    // at once to show that the count has changed too, before Esc saves.
    s.keys("<down><down><right><bs><altl><esc>");
    s.edit_until_saved(2);
    EXPECT_EQ(s.s().setup.line_feed_count, 0);
    EXPECT_EQ(s.hm.printer.output, "") << "Alt L fed the old count";
    const auto lines = crlf_lines(s.file("VK5-S001"));
    EXPECT_EQ(lines[631], "\"0 \"") << "option 14";
    EXPECT_EQ(lines[641], "0,0,0,0") << "the file's count disagrees with option 14";
}

TEST(DerivedValues, BackspaceInTheDimmerFieldStopsTheDimmer) {
    Session s;
    s.start(with_options(named_colour_setup(), {{6, "1 "}}));
    ASSERT_TRUE(s.s().rt.blanker.timer_on);
    s.keys("<down><down><down><down><down><right><bs>");
    // The old time of one minute would have run out after 61 seconds, so 130 are enough to show a
    // timer left running.
    s.hm.keys.idle_seconds(130);
    s.edit(1);
    EXPECT_EQ(s.s().rt.blanker.dimmer_minutes, 0);
    EXPECT_FALSE(s.s().rt.blanker.timer_on);
    EXPECT_FALSE(s.s().rt.blanker.screen_blanked) << "the old dimmer time still ran";
}

}  // namespace
}  // namespace vk::test
