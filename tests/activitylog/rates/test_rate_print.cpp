/*
 * Prints the rate table from inside the editor and compares the bytes that reach the printer. Each
 * test writes a table, starts the program state on a machine, queues ALT P, ALT F or ALT L and
 * lets edit() run until the keys are used up. Printing passes through a preparation screen, where
 * Enter starts it and ESC drops it, and then returns to the editor. One test swaps in a printer
 * that fails partway, to see the print-out stop.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "activitylog/rates/decimal.h"
#include "activitylog/rates/rate_editor.h"
#include "activitylog/start.h"
#include "support/printed_lines.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

using namespace vk::activitylog;

// A printer that takes a number of writes and fails every one after them, as a printer
// that runs out of paper in the middle of a report.
class FailingPrinter final : public Printer {
  public:
    // The argument is the number of writes that succeed; with 0 the first one fails.
    explicit FailingPrinter(int good_writes) : good_writes_(good_writes) {}
    // The status stays the same even when writes fail, so the program can learn of the failure
    // only from the result of write().
    std::uint8_t status() override { return 0x90; }
    bool write(std::string_view bytes) override {
        // A failed write adds nothing to the output, which therefore holds exactly what was
        // printed before the error.
        if (good_writes_ <= 0) return false;
        --good_writes_;
        output.append(bytes);
        return true;
    }
    bool end_job() override { return true; }
    std::string output;

  private:
    int good_writes_;
};

// The error tone's silent parts (32767 Hz), three to a tone.
int pauses_of_error_tone(const HeadlessMachine& pc) {
    int n = 0;
    for (const Tone& t : pc.speaker.tones) n += t.frequency_hz == 32767;
    return n;
}

struct RatePrint : ::testing::Test {
    HeadlessMachine pc;
    std::unique_ptr<ActivityLogState> st;

    void write_table(const std::vector<std::string>& rows) {
        std::ofstream out(pc.vant_dir() / "VK5-S005", std::ios::binary);
        for (const std::string& r : rows) out << '"' << r << "\"\r\n";
    }
    // The machine is a parameter so that a test can pass one with another printer. Setup and table
    // must be on disk before the state is started.
    void start(Machine& m) {
        write_setup(pc, colour_setup());
        st = std::make_unique<ActivityLogState>(m);
        start_activity_log(*st);
    }
    // Returns in the same way whether ESC or the end of the keys stopped the editor; the tests
    // judge by the output and the screen.
    void edit() {
        try {
            edit_rate_table(*st);
        } catch (const ScriptExhausted&) {
        }
    }
};

// The blank second row is left out together with its dashes, so the two used rows follow each
// other. The code is printed with a space between its two places, and a form feed ends the job.
TEST_F(RatePrint, TheUsedRowsUnderTheHeading) {
    write_table({rate_row("C1", "", "   10.000"), rate_row("", "", ""),
                 rate_row("**", "ACME", "    5.000")});
    start(pc.machine());
    pc.keys.extended(scan::kAltP).type("\r");
    edit();
    const std::string sep = " " + std::string(78, '=');
    const std::string dashes = "   " + std::string(30, '-');
    const std::string expected =
        sep + "\r\n" + "\r\n" + " 03-14-92" + std::string(12, ' ') +
        "          BILLING RATE TABLE           " + "           PAGE   1\r\n" + "\r\n" + sep +
        "\r\n" + "\r\n" + "   M S   RATE  FILTER\r\n" + "   M M  12345678901234  RATE/HOUR\r\n" +
        dashes + "\r\n" + "   C 1                     10.000\r\n" + dashes + "\r\n" +
        "   * *  ACME                5.000\r\n" + dashes + "\r\n" + "\f";
    EXPECT_EQ(pc.printer.output, expected);
    EXPECT_EQ(pc.printer.jobs, 1);
    // Back in the editor, on the row it left.
    EXPECT_EQ(pc.screen.text_at(1, 73, 7), "PAGE 01");
    EXPECT_EQ(pc.screen.text_at(5, 6, 33), rate_row("C1", "", "   10.000"));
    EXPECT_EQ(pc.screen.cursor_row(), 5);
    EXPECT_EQ(pc.screen.cursor_col(), 7);
}

// A page is 62 lines and 4 empty ones, 66 in all. Row n prints at index 9 + 2 * (n - 1), its
// dashes one below, so row 27 is at index 61, the last line of page 1. Its dashes go over to page
// 2.
TEST_F(RatePrint, PagesBreakAfter62LinesWithoutAFormFeed) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 100; ++i) {
        const std::string code{static_cast<char>('A' + (i - 1) % 26),
                               static_cast<char>('0' + (i - 1) / 26)};
        rows.push_back(rate_row(code, "", *rate_field_text(std::to_string(i))));
    }
    write_table(rows);
    start(pc.machine());
    pc.keys.extended(scan::kPgDn).extended(scan::kAltP).type("\r");
    edit();
    const std::vector<std::string> lines = printed_lines(pc.printer.output);
    const std::string title = "          BILLING RATE TABLE           ";
    // Nine heading lines, then the 53rd counted line (row 27) fills the page.
    EXPECT_EQ(lines[61], "   A 1                     27.000");
    for (int i = 62; i < 66; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "") << i;
    // Later pages repeat just the title line and an empty line, so 60 lines of the table fit on
    // them instead of 53.
    EXPECT_EQ(lines[66], " 03-14-92" + std::string(11, ' ') + title + "            PAGE   2");
    EXPECT_EQ(lines[67], "");
    EXPECT_EQ(lines[68], "   " + std::string(30, '-'));
    // 60 more counted lines to the next break.
    EXPECT_EQ(lines[68 + 59 + 5],
              " 03-14-92" + std::string(11, ' ') + title + "            PAGE   3");
    // The first form feed found is also the last character, so there can be no other.
    EXPECT_EQ(pc.printer.output.find('\f'), pc.printer.output.size() - 1)
        << "one form feed, at the end";
    EXPECT_EQ(pc.screen.text_at(1, 78, 2), "02") << "the editor's page comes back";
}

TEST_F(RatePrint, EscOnThePreparationScreenPrintsNothing) {
    write_table({rate_row("C1", "", "   10.000")});
    start(pc.machine());
    // This ESC leaves the preparation screen and not the editor, which must show its row again.
    pc.keys.extended(scan::kAltP).press(Key::character(27));
    edit();
    EXPECT_EQ(pc.printer.output, "");
    EXPECT_EQ(pc.screen.text_at(5, 6, 33), rate_row("C1", "", "   10.000"));
}

TEST_F(RatePrint, APrinterErrorStopsThePrintOutAndIsShown) {
    // Each printed line is one write. Nine heading lines, A1, its dashes and A2 use up the 12, and
    // the dashes under A2 are the first to fail.
    FailingPrinter printer(12);
    Machine m = pc.machine();
    // Only the printer is replaced; the other devices are shared, so the screen can still be read
    // through the fixture.
    Machine failing{m.screen, m.display, m.keyboard, m.clock, m.speaker, printer, m.disk, m.bios};
    write_table({rate_row("A1", "", "1"), rate_row("A2", "", "2"), rate_row("A3", "", "3"),
                 rate_row("A4", "", "4")});
    start(failing);
    pc.keys.extended(scan::kAltP).type("\r");
    edit();
    EXPECT_EQ(printed_lines(printer.output).size(), 12u) << "the heading, A1, its dashes and A2";
    EXPECT_EQ(printer.output.find("A 3"), std::string::npos);
    EXPECT_EQ(trim(pc.screen.text_at(3, 40, 40)), "Select or Turn Printer Online");
}

TEST_F(RatePrint, FormFeedAndLineFeedKeys) {
    write_table({});
    SetupRecord s = colour_setup();
    s.line_feed_count = 3;
    // The setup is written here because start() would put the plain colour setup in its place. ALT
    // L takes its number of line feeds from it, here 3.
    write_setup(pc, s);
    st = std::make_unique<ActivityLogState>(pc.machine());
    start_activity_log(*st);
    pc.keys.extended(scan::kAltF).extended(scan::kAltL);
    edit();
    EXPECT_EQ(pc.printer.output, "\f\r\n\r\n\r\n");
    EXPECT_EQ(trim(pc.screen.text_at(3, 40, 40)), "Message Line");

    // A printer that is not ready: ALT F says so with the error tone; ALT L only marks
    // the printer as failed.
    pc.printer.status_byte = 0x18;
    pc.printer.output.clear();
    // Output and tones of the first part are dropped, so what is counted next belongs to this ALT
    // F alone.
    pc.speaker.tones.clear();
    pc.keys.extended(scan::kAltF);
    edit();
    EXPECT_EQ(pc.printer.output, "");
    EXPECT_EQ(pc.screen.text_at(3, 40, 40), "     Select or Turn Printer Online      ");
    EXPECT_EQ(pc.screen.cell(3, 40).attr, make_attr(7 + 16, 0));
    // Three silent parts make one error tone.
    EXPECT_EQ(pauses_of_error_tone(pc), 3);

    // A new state clears what the failed ALT F left behind, so the failure mark checked at the end
    // must come from ALT L.
    start(pc.machine());
    pc.printer.output.clear();
    pc.speaker.tones.clear();
    pc.keys.extended(scan::kAltL);
    edit();
    EXPECT_EQ(pc.printer.output, "");
    EXPECT_EQ(trim(pc.screen.text_at(3, 40, 40)), "Message Line");
    EXPECT_EQ(pauses_of_error_tone(pc), 0);
    EXPECT_TRUE(st->print.printer_failed);
}

}  // namespace
}  // namespace vk::test
