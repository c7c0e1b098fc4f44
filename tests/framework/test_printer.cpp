/*
 * Drives the printing helpers against a headless PC: a test sets the printer's status byte or
 * queues keys, calls a helper, then reads the captured output, screen cells or tones. One
 * PrintState per test carries the failure flag, cancel flag and line width from call to call. Keys
 * must be queued before the preparation screen is entered, because it reads them until Enter or
 * Escape lets it return, and a script that runs out throws ScriptExhausted.
 */
#include <gtest/gtest.h>

#include "framework/printer.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

struct PrinterTest : RuntimeFixture {
    PrintState ps;
    // For tests that expect the screen to return. FAIL leaves only this helper, so the test's own
    // checks still run afterwards; tests that expect the screen to keep waiting call
    // prepare_printer directly and assert the throw.
    void prepare() {
        try {
            prepare_printer(rt, ps, "     MAIN/SUB MENU LIST    ", PrepareStyle::kUtilities, 3);
        } catch (const ScriptExhausted&) {
            FAIL() << "the preparation screen did not return";
        }
    }
};

TEST_F(PrinterTest, OnlyStatus90IsReady) {
    struct Case {
        std::uint8_t status;
        bool ready;
    } cases[] = {{0x90, true}, {0xD0, false}, {0x18, false}, {0x38, false}, {0x10, false}};
    // The whole byte decides: 0xD0 holds all the bits of 0x90 plus 0x40 and is still not ready.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        pc.printer.status_byte = c.status;
        EXPECT_EQ(printer_ready(rt), c.ready);
    }
}

TEST_F(PrinterTest, FeedLinesSendsTheConfiguredEmptyLinesOrFails) {
    feed_lines(rt, ps, 3);
    EXPECT_EQ(pc.printer.output, "\r\n\r\n\r\n");
    EXPECT_FALSE(ps.printer_failed);
    pc.printer.output.clear();
    feed_lines(rt, ps, 0);
    EXPECT_EQ(pc.printer.output, "");
    EXPECT_FALSE(ps.printer_failed);
    pc.printer.status_byte = 0x18;
    feed_lines(rt, ps, 3);
    EXPECT_TRUE(ps.printer_failed);
    EXPECT_EQ(pc.printer.output, "");
}

TEST_F(PrinterTest, PrinterErrorsAreCaughtAndPrintingGoesOn) {
    pc.printer.status_byte = 0x38;
    lprint_line(rt, ps, "lost");
    EXPECT_TRUE(ps.printer_failed);
    pc.printer.status_byte = 0x90;
    lprint_line(rt, ps, "kept");
    form_feed(rt, ps);
    EXPECT_EQ(pc.printer.output, "kept\r\n\f");
    EXPECT_TRUE(ps.printer_failed) << "the flag stays until a successful status test";
}

TEST_F(PrinterTest, LinesLongerThanTheWidthBreakAfterTheEightiethCharacter) {
    ps.line_width = 80;
    lprint_line(rt, ps, std::string(85, 'A'));
    // Exactly 80 characters followed by the line's own end give one line, with no empty line after
    // it.
    lprint_line(rt, ps, std::string(80, 'B'));
    EXPECT_EQ(pc.printer.output,
              std::string(80, 'A') + "\r\n" + "AAAAA\r\n" + std::string(80, 'B') + "\r\n");

    // The column runs on from one print step to the next; a line may break twice.
    pc.printer.output.clear();
    lprint(rt, ps, std::string(50, 'C'));
    // 50 C's leave room for 30 D's; the next 80 fill a line and the last 40 end with the text's
    // own line end: 30 + 80 + 40 = 150.
    lprint(rt, ps, std::string(150, 'D') + "\r\n");
    EXPECT_EQ(pc.printer.output, std::string(50, 'C') + std::string(30, 'D') + "\r\n" +
                                     std::string(80, 'D') + "\r\n" + std::string(40, 'D') + "\r\n");
}

TEST_F(PrinterTest, PreparationScreenLayout) {
    pc.keys.press(Key::character(27));
    prepare();
    EXPECT_EQ(row(1), std::string(26, ' ') + "     MAIN/SUB MENU LIST    " + std::string(27, ' '));
    EXPECT_EQ(row(25), std::string(27, ' ') + "Depress Escape Key to Exit" + std::string(27, ' '));
    EXPECT_EQ(pc.screen.text_at(3, 3, 3), " 1 ");
    EXPECT_EQ(pc.screen.text_at(3, 7, 23), "Set Printer Top of Form");
    EXPECT_EQ(pc.screen.text_at(5, 7, 29), "Select or Turn Printer Online");
    EXPECT_EQ(pc.screen.text_at(7, 7, 29), "Depress Enter Key to Continue");
    EXPECT_EQ(attr(3, 4), make_attr(1, 3));
    EXPECT_EQ(pc.screen.text_at(22, 4, 32), "   Depress ALT L to execute     ");
    EXPECT_EQ(pc.screen.text_at(23, 4, 32), "   Line Feeds before Printing.  ");
    EXPECT_EQ(pc.screen.cell(10, 1).ch, 221);
    EXPECT_TRUE(ps.print_cancelled);
    EXPECT_EQ(pc.printer.output, "") << "ESC prints nothing";
}

TEST_F(PrinterTest, AltLOfflineBlinksTheOnlineStepThenEnterOnlineGoesOn) {
    pc.printer.status_byte = 0x18;
    pc.keys.extended(scan::kAltL);
    EXPECT_THROW(prepare_printer(rt, ps, "T", PrepareStyle::kUtilities, 3), ScriptExhausted);
    // As in BASIC's COLOR, 16 added to a foreground makes it blink.
    EXPECT_EQ(attr(5, 7), make_attr(0 + 16, 3));
    EXPECT_EQ(tones_without_clicks().size(), 1u + 6u) << "prompt tone, then the error tone";

    pc.speaker.tones.clear();
    pc.printer.status_byte = 0x90;
    pc.keys.extended(scan::kAltL).press(Key::character(13));
    prepare();
    EXPECT_FALSE(ps.print_cancelled);
    EXPECT_EQ(ps.line_width, 80);
    EXPECT_EQ(pc.printer.output, "\r\n\r\n\r\n");
    // The message text is 52 characters wide, so 14 blanks on each side fill the 80 columns.
    EXPECT_EQ(row(1),
              std::string(14, ' ') + message_text("Generating Print Lines") + std::string(14, ' '));
    EXPECT_EQ(attr(1, 20), make_attr(7 + 16, 1));
}

TEST_F(PrinterTest, EnterWithThePrinterOfflineStays) {
    pc.printer.status_byte = 0xD0;
    pc.keys.press(Key::character(13));
    // Enter with the printer not ready goes back to reading keys, which the empty script shows by
    // throwing.
    EXPECT_THROW(prepare_printer(rt, ps, "T", PrepareStyle::kUtilities, 0), ScriptExhausted);
    EXPECT_EQ(attr(5, 7), make_attr(16, 3));
}

TEST_F(PrinterTest, OtherKeysSoundThePromptToneAgain) {
    pc.keys.type("x").press(Key::character(27));
    prepare();
    // One tone on entry and one after the x; Escape adds none.
    EXPECT_EQ(tones_without_clicks().size(), 2u);
}

}  // namespace
}  // namespace vk::test
