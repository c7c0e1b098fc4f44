/*
 * Checks the printed list of activities that item 7 of Sub Menu W produces. The fixture writes a
 * setup with a few names of its own; each test then queues 7 and either Enter, which prints, or
 * Esc, which leaves the preparation. Printer output is compared line by line, and the screen shows
 * that the menu comes back afterwards, even when the printer fails.
 */
#include <gtest/gtest.h>

#include "support/printed_lines.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "utilities/menu.h"
#include "utilities/program.h"
#include "utilities/start.h"

namespace vk::test {

using namespace vk::utilities;
namespace {

// Names only A (index 0) and U (index 20) and two sub activities of A, so the list also has to
// show undefined entries. W and X keep the names that colour_setup gives them.
struct MenuList : ::testing::Test {
    HeadlessMachine pc;
    void SetUp() override {
        SetupRecord s = colour_setup();
        s.activities[0].name = "Word Processing";
        s.activities[0].subs[0].name = "Letters";
        s.activities[0].subs[7].name = "Archive";
        s.activities[20].name = "Games";
        write_setup(pc, s);
    }
};

TEST_F(MenuList, FivePagesOfFiveActivitiesWithTheirEightSubActivities) {
    pc.keys.type("7").press(Key::character(13));
    auto r = run_program(pc, run_utilities);
    ASSERT_FALSE(r.ended);
    const auto lines = printed_lines(pc.printer.output);
    const std::string rule = " " + std::string(78, '=');
    const std::vector<std::string> header = {
        rule, "", " 03-14-92" + std::string(22, ' ') + "MAIN/SUB MENU LIST", "", rule, "", ""};
    // Pages of 7 + 55 lines and a last one of 7 + 44, each followed by its form feed.
    ASSERT_EQ(lines.size(), 4u * (7 + 55 + 1) + (7 + 44 + 1));
    for (std::size_t i = 0; i < header.size(); ++i) EXPECT_EQ(lines[i], header[i]) << i;
    // A block takes 11 lines: the name, a blank, eight sub activities and a blank. A starts at
    // index 7 after the heading, so B starts at 18.
    EXPECT_EQ(lines[7], "   A 0   Word Processing");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "      A 1   Letters");
    EXPECT_EQ(lines[10], "      A 2   ");
    EXPECT_EQ(lines[16], "      A 8   Archive");
    EXPECT_EQ(lines[17], "");
    EXPECT_EQ(lines[18], "   B 0   ") << "an undefined activity still has its block";
    EXPECT_EQ(lines[61], "") << "page 1: 7 + 5 * 11 lines";
    EXPECT_EQ(lines[62], "\f") << "then the form feed, without a line end";
    EXPECT_EQ(lines[63], rule);

    // Each full page is 62 lines and a form feed, so page 5 starts at 252. U, V, W and X follow
    // there in steps of 11.
    const std::size_t page5 = 4 * 63;
    EXPECT_EQ(lines[page5 + 7], "   U 0   Games");
    EXPECT_EQ(lines[page5 + 7 + 22], "   W 0   Utilities");
    EXPECT_EQ(lines[page5 + 7 + 22 + 2], "      W 1   Configuration");
    EXPECT_EQ(lines[page5 + 7 + 33], "   X 0   Disk Operating System");
    EXPECT_EQ(lines[page5 + 7 + 33 + 2], "      X 1   DOS Command Shell - Disk/System        ");
    EXPECT_EQ(lines.back(), "\f") << "page 5 holds U to X only";
    EXPECT_EQ(pc.screen.text_at(3, 36, 10), "Sub Menu W") << "the menu is drawn again";
}

// The blinking heading stands on the screen while the lines go to the printer.
TEST_F(MenuList, GeneratingPrintLinesIsSeenWhilePrinting) {
    pc.keys.type("7").press(Key::character(13));
    auto r = run_program(pc, run_utilities);
    ASSERT_FALSE(r.ended);
    // The final screen holds the menu again, so the heading has to be looked up in what the
    // display showed during the run.
    EXPECT_TRUE(pc.display.showed("Generating Print Lines"));
}

TEST_F(MenuList, EscOnThePreparationPrintsNothing) {
    pc.keys.type("7").press(Key::character(27));
    auto r = run_program(pc, run_utilities);
    ASSERT_FALSE(r.ended) << "Esc leaves the preparation, not the program";
    EXPECT_EQ(pc.printer.output, "");
    EXPECT_EQ(pc.screen.text_at(3, 36, 10), "Sub Menu W");
}

TEST_F(MenuList, PrinterErrorsDoNotStopTheReport) {
    pc.keys.type("7").press(Key::character(13));
    // The printer is ready for the test, then fails every write; the report still ends
    // and the menu comes back.
    struct ReadyButFailing : Printer {
        std::uint8_t status() override { return 0x90; }
        bool write(std::string_view) override { return false; }
    } failing;
    Machine m = pc.machine();
    // The same devices as before except the printer, passed by position.
    Machine failing_machine{m.screen, m.display, m.keyboard, m.clock,   m.speaker,
                            failing,  m.disk,    m.bios,     m.programs};
    // run_utilities is called directly here, so the exception raised when the keys run out has to
    // be caught in the test. It is the expected end, with the menu waiting for a key.
    try {
        run_utilities(failing_machine);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(pc.screen.text_at(3, 36, 10), "Sub Menu W");
}

}  // namespace
}  // namespace vk::test
