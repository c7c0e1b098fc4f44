/*
 * Plays scripted keys through the whole activity log program and checks what is left on the
 * screen, the printer and the disk. A test prepares the setup and the log, queues its keys and
 * only then calls run(), which stops when the script is used up, so ended is expected to be false.
 * Actions queued between the keys with then() fire when the program gets that far, which lets a
 * printer fail in the middle of a run. Some tests run the program twice on one machine: it starts
 * again at the menu, but the setup and the printer output carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "activitylog/program.h"
#include "activitylog/usage_file.h"
#include "framework/files/log_files.h"
#include "framework/files/rate_table.h"
#include "framework/screen.h"
#include "framework/setup_options.h"
#include "support/printed_lines.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "support/screen_picture.h"

namespace vk::test {
namespace {

using activitylog::run_activity_log;

// Ends the last line with CR LF too, so the result can be written as a log and also compared byte
// for byte with the file read back.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// What the message line shows of a message: its characters 6 to 46.
std::string message_window(const std::string& phrase) {
    // The width of 41 is the one message() reads back, so the two strings compare whole, padding
    // included.
    return message_text(phrase).substr(5, 41);
}

// Three pairs, on which the expected totals rest: A1 for SMITH 09:00 to 10:30 is 1.500 hours, B2
// is 0.250 and the April A1 is 0.500, together 2.250. Only the first pair carries an
// identification, and only the last lies outside March.
const std::vector<std::string> kSmallLog = {
    "A103-14-199209:00:00SMITH", "**03-14-199210:30:00", "B203-14-199211:00:00",
    "**03-14-199211:15:00",      "A104-02-199209:00:00", "**04-02-199209:30:00",
};

// Holds one machine and the setup written to it. No log is written here: a test that needs one
// calls log() before run(), and the missing log test relies on there being none.
struct FilterScreenTest : ::testing::Test {
    HeadlessMachine pc;
    SetupRecord setup = colour_setup();

    void SetUp() override {
        setup.option(kIdentification) = "1";
        // Activity 0 with sub 0 is A1 in the log, and activity 1 with sub 1 is B2; the billing
        // report prints these sub names beside their codes.
        setup.activities[0].name = "WORD PROCESSING";
        setup.activities[0].subs[0].name = "LETTERS";
        setup.activities[1].name = "SPREADSHEET";
        setup.activities[1].subs[1].name = "BUDGET";
        write_setup(pc, setup);
    }
    // The program reads the setup from the machine, so a change to the setup member has no effect
    // until this is called, and it must come before run().
    void rewrite_setup() { write_setup(pc, setup); }
    void log(const std::vector<std::string>& lines) { pc.disk.rewrite_file(kLogFile, crlf(lines)); }
    RunResult run() { return run_program(pc, run_activity_log); }
    std::string row(int r) const { return pc.screen.row_text(r); }
    std::string message() const { return pc.screen.text_at(21, 2, 41); }
    // The input fields of the filter screen start at column 46, so a row and a width are enough to
    // read one.
    std::string field(int row, int width) const { return pc.screen.text_at(row, 46, width); }
    ScriptedKeyboard& keys() { return pc.keys; }
    ScriptedKeyboard& down(int n = 1) {
        for (int i = 0; i < n; ++i) pc.keys.extended(scan::kDown);
        return pc.keys;
    }
    // From the menu to the usage screen with the three report fields answered.
    void usage_with(const std::string& answers) {
        keys().type("3");
        // The cursor starts in the from date on row 5; two Downs pass the thru date and reach the
        // detail report on row 9.
        down(2);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            keys().type(answers.substr(i, 1));
            // No Down follows the last answer, so the cursor stays on that field. With "NN" it
            // rests on row 11 and the identification summary is never answered.
            if (i + 1 < answers.size()) down();
        }
    }
    std::vector<std::string> printed() const { return printed_lines(pc.printer.output); }
    // Compares whole lines, so trailing blanks in the expected text count.
    bool printed_has(const std::string& line) const {
        for (const auto& l : printed()) {
            if (l == line) return true;
        }
        return false;
    }
    int tones_of(double hz) const {
        int n = 0;
        // Adds one for each equal frequency. The comparison is exact, so hz must be the very value
        // the program asks the speaker for.
        for (const Tone& t : pc.speaker.tones) n += t.frequency_hz == hz;
        return n;
    }
};

TEST_F(FilterScreenTest, UsageScreenPicture) {
    keys().type("3");
    ASSERT_FALSE(run().ended);
    // Labels with their dots cut to 41 characters from column 2, " = " and the field at
    // column 46; the hints and the wildcard box on the right.
    const std::vector<std::string> want = {
        blanks(22) + "    ACTIVITY LOG REPORTS - USAGE    " + blanks(22),
        "",
        " Delete or Summarize (D or S) ............ = S",
        "",
        " Activity from MM-DD-YY .................. =   -  -    Default = First Record",
        "",
        "          thru MM-DD-YY .................. =   -  -    Default = Last  Record",
        "",
        "\xFE"
        "Detail Report (Y or N) .................. =",
        "",
        "\xFE"
        "Name Summary Report (Y or N) ............ =",
        "",
        "\xFE"
        "Identification Summary Report (Y or N) .. =    Identification Option  = 1",
        "",
        " Identification Selection Filter (ISF) ... =                   Option  = Y  MW",
        "                                             12345678901234",
        " Report Sort Name ........................ =                   Option  = Y",
        "",
        " Sort Start Column (1 - 14) .............. =     Default = 1   Option  = Y",
        "",
        "          Set Printer Top of Form              Wildcard Filters (ALL Records)",
        "",
        " ALT F Form Feed  ENTER Process Activity Log  **************  Identified",
        "                                              XXXXXXXXXXXXXX  Non Identified",
        " ALT L Line Feed  F01   Interrupt Processing",
    };
    expect_screen(pc.screen, want, PictureRows::kBlankFilled);
    EXPECT_EQ(message(), message_window("Set Printer Top of Form"));
    EXPECT_EQ(pc.screen.cell(21, 2).attr & 0x80, 0x80) << "the message blinks";
    // The menu choice has already filled the first field with S, so editing starts at the from
    // date.
    EXPECT_EQ(pc.screen.cursor_row(), 5);
    EXPECT_EQ(pc.screen.cursor_col(), 46);
}

TEST_F(FilterScreenTest, MaintenanceScreenWarnsAndFixesItsFields) {
    keys().type("2");
    run();
    EXPECT_EQ(row(1), blanks(22) + "      ACTIVITY LOG MAINTENANCE      " + blanks(22));
    // The delete choice and the three report answers come already filled in, which is why the
    // delete tests below can press Enter without answering a report field.
    EXPECT_EQ(field(3, 1), "D");
    EXPECT_EQ(pc.screen.text_at(9, 2, 45), "Record Deletion Report (Y or N) ......... = Y");
    EXPECT_EQ(field(11, 1), "N");
    EXPECT_EQ(field(13, 1), "N");
    EXPECT_EQ(message(), " WARNING:  Above Records Will Be Deleted ");
    EXPECT_EQ(pc.screen.text_at(25, 19, 10), "ESC   Exit");
    EXPECT_GE(tones_of(32767), 3) << "the error tone";
}

TEST_F(FilterScreenTest, IdentificationOffHidesTheIdentificationSummary) {
    setup.option(kIdentification) = "N";
    rewrite_setup();
    keys().type("3");
    down(3);  // to field 5, then down stays there
    keys().type("Y");
    run();
    // With identification off the program answers this report itself with N, so the field is
    // settled although the cursor cannot reach it.
    EXPECT_EQ(field(13, 1), "N");
    EXPECT_EQ(pc.screen.text_at(15, 61, 15), "   Option  = N ");
    EXPECT_EQ(pc.screen.text_at(19, 49, 27), "               Option  = N ");
    EXPECT_EQ(pc.screen.cursor_row(), 11);
    EXPECT_EQ(field(11, 1), "Y");
}

TEST_F(FilterScreenTest, MaintenanceReachesTheFilterOnlyWithIdentification) {
    keys().type("2");
    // The first Down goes from the from date to the thru date on row 7; the second is the one
    // under test. The report fields between are fixed in maintenance and are passed over.
    down(2);
    run();
    EXPECT_EQ(pc.screen.cursor_row(), 15) << "down from the thru date goes to the filter";

    setup.option(kIdentification) = "N";
    rewrite_setup();
    keys().type("2");
    down(2);
    run();
    EXPECT_EQ(pc.screen.cursor_row(), 7) << "down from the thru date stays";
}

TEST_F(FilterScreenTest, TypingDatesAndTheSortColumn) {
    keys().type("3").type("0314").type("9");
    down();
    keys().type("7");
    // Six Downs from the thru date on row 7 lead to the sort column on row 19.
    down(6);
    // The 4 goes into the second position first. Back at the first, a 2 would make 24, above the
    // limit of 14, and is dropped; the 1 then makes 14.
    keys().extended(scan::kRight).type("4").extended(scan::kLeft).type("2").type("1");
    run();
    EXPECT_EQ(field(5, 8), "03-14-9 ");
    EXPECT_EQ(field(7, 8), "7 -  -  ") << "typing at the first position replaces the date";
    EXPECT_EQ(field(19, 2), "14") << "24 is refused, 14 accepted";
}

TEST_F(FilterScreenTest, TheSortColumnTakesOneToFourteen) {
    // The limit is applied at each keystroke. For "15" the 1 is taken and the 5 refused, leaving
    // "1 "; for "24" the 2 stands alone as a valid column and the 4 is refused. A leading zero is
    // accepted, as "09" shows.
    struct Case {
        std::string typed;
        std::string shown;
    } cases[] = {
        {"14", "14"}, {"15", "1 "}, {"10", "10"}, {"09", "09"}, {"24", "2 "}, {"99", "9 "},
    };
    for (const Case& c : cases) {
        // A fresh machine for each case, so no digit, key or screen text of the previous one can
        // reach the next.
        HeadlessMachine m;
        write_setup(m, setup);
        m.keys.type("3");
        for (int i = 0; i < 7; ++i) m.keys.extended(scan::kDown);
        m.keys.type(c.typed);
        run_program(m, run_activity_log);
        EXPECT_EQ(m.screen.text_at(19, 46, 2), c.shown) << "typed " << c.typed;
    }
}

TEST_F(FilterScreenTest, EnterNeedsEveryReportAnsweredAndOneAskedFor) {
    // "NNN" answers all three but asks for no report, while "NN" leaves the third blank. No log
    // exists here either, so the selection must be checked before the log is looked for; otherwise
    // the missing log message would show.
    for (const std::string answers : {"NNN", "NN"}) {
        SCOPED_TRACE(answers);
        usage_with(answers);
        keys().press(Key::character(ascii::kEnter));
        run();
        EXPECT_EQ(message(), message_window("Report Selection Error"));
        EXPECT_EQ(pc.printer.output, "");
    }
}

TEST_F(FilterScreenTest, UsageRunPrintsEveryReport) {
    log(kSmallLog);
    usage_with("YYY");
    keys().press(Key::character(ascii::kEnter));
    ASSERT_FALSE(run().ended);
    EXPECT_EQ(message(), message_window("Set Printer Top of Form"));
    EXPECT_TRUE(printed_has("   A 1  03-14-92  09:00:00  SMITH         "));
    EXPECT_TRUE(printed_has("          3    2.250  100.0  Total"));
    EXPECT_TRUE(printed_has("   SMITH             1    1.500"));
    // The two pairs without an identification: 0.250 for B2 and 0.500 for the April A1.
    EXPECT_TRUE(printed_has("   Not Identified    2    0.750"));
    // Both work files of the run must be gone from the disk once it is over.
    EXPECT_FALSE(pc.disk.find_first(activitylog::kUsageFile));
    EXPECT_FALSE(pc.disk.find_first(activitylog::kSortedUsageFile));
    // Each step told on the message line as it started.
    for (const char* step :
         {"Processing Detail Records", "Generating Summary Report", "Sorting Detail Records"}) {
        // The message line is back to its resting text by now, so these are looked up in what the
        // display showed during the run, not on the final screen.
        EXPECT_TRUE(pc.display.showed(message_window(step))) << step;
    }
    // Three reports, each ended by its form feed.
    EXPECT_EQ(std::count(pc.printer.output.begin(), pc.printer.output.end(), '\f'), 3);
}

TEST_F(FilterScreenTest, UsageBillingRunPricesBothSummaries) {
    log(kSmallLog);
    // Each rate row is one quoted line ended by CR LF. A1 has its own rate; B2 has none and falls
    // to the "**" row.
    pc.disk.rewrite_file(kRateTableFile, "\"" + rate_row("A1", "", "   10.000") + "\"\r\n\"" +
                                             rate_row("**", "", "    4.000") + "\"\r\n");
    keys().type("4");
    // usage_with() cannot be used here because it opens menu item 3; the billing screen of item 4
    // has its fields in the same order.
    down(2);
    keys().type("N");
    down();
    keys().type("Y");
    down();
    keys().type("Y");
    keys().press(Key::character(ascii::kEnter));
    ASSERT_FALSE(run().ended);
    EXPECT_EQ(row(1), blanks(22) + "ACTIVITY LOG REPORTS - USAGE/BILLING" + blanks(22));
    // A1: 2 pairs, 2.000 hours at 10.000; B2: 0.250 hours at the "**" rate of 4.000.
    EXPECT_TRUE(printed_has("   A 1    2    2.000   88.9    20.000  " + fit("LETTERS", 36)));
    EXPECT_TRUE(printed_has("   B 2    1    0.250   11.1     1.000  " + fit("BUDGET", 36)));
    // 2.000 hours at 10.000 plus 0.250 at 4.000 make 21.000. The shares are 2.000 / 2.250 = 88.9
    // and 0.250 / 2.250 = 11.1 percent.
    EXPECT_TRUE(printed_has("          3    2.250  100.0    21.000  Total"));
    // SMITH's only pair is an A1 of 1.500 hours, so 15.000; the identification summary must reach
    // the same 21.000 in its total as the activity summary.
    EXPECT_TRUE(printed_has("   SMITH             1    1.500    15.000"));
    EXPECT_TRUE(printed_has(blanks(17) + "    3    2.250    21.000  Total"));
}

TEST_F(FilterScreenTest, TheProgramStaysUsableAfterARun) {
    log(kSmallLog);
    usage_with("NYN");
    // The second Enter repeats the run with the fields as they stand, which gives one form feed
    // per run. Esc and 1 then show that the menu still works.
    keys().press(Key::character(ascii::kEnter)).press(Key::character(ascii::kEnter));
    keys().press(Key::character(ascii::kEsc));
    keys().type("1");
    ASSERT_FALSE(run().ended);
    EXPECT_EQ(std::count(pc.printer.output.begin(), pc.printer.output.end(), '\f'), 2);
    EXPECT_EQ(pc.screen.text_at(5, 32, 47), " Matching Character(s) and Position(s)         ");
}

TEST_F(FilterScreenTest, MissingLog) {
    usage_with("YNN");
    keys().press(Key::character(ascii::kEnter));
    run();
    EXPECT_EQ(message(), message_window("Missing Activity Log Error"));
    EXPECT_EQ(pc.printer.output, "");
}

TEST_F(FilterScreenTest, IdentificationSummaryOfARangeWithoutPairs) {
    log(kSmallLog);
    // Both dates become 01-01-80, a range that holds none of the log's pairs. The log exists, yet
    // the run ends with the same message as a missing one and prints nothing, not even a form
    // feed.
    keys().type("3").type("0101").type("80");
    down();
    keys().type("0101").type("80");
    down();
    keys().type("N");
    down();
    keys().type("N");
    down();
    keys().type("Y");
    keys().press(Key::character(ascii::kEnter));
    run();
    EXPECT_EQ(message(), message_window("Missing Activity Log Error"));
    EXPECT_EQ(pc.printer.output, "");
}

TEST_F(FilterScreenTest, F1BeforeEnterStopsTheNextRunAtItsFirstRecord) {
    log(kSmallLog);
    usage_with("YYN");
    // F1 is pressed while the screen is still being edited; the request is kept until the run
    // started by Enter takes its first look.
    keys().extended(scan::kF1).press(Key::character(ascii::kEnter));
    run();
    EXPECT_EQ(message(), message_window("Processing Interrupted"));
    const std::vector<std::string> lines = printed();
    ASSERT_GE(lines.size(), 2u);
    // An interrupted report is still closed properly: the line of X characters comes next to last
    // and the form feed after it, so the next report starts on a new page.
    EXPECT_EQ(lines[lines.size() - 2], "   XXXXXXXXXXXXXXXXXXXXXXX  Processing Interrupted");
    EXPECT_EQ(lines.back(), "\f");
    EXPECT_FALSE(printed_has("   A 1  03-14-92  09:00:00  SMITH         "));
}

TEST_F(FilterScreenTest, F1DuringARunInterruptsItAndKeysTypedMeanwhileWait) {
    log(kSmallLog);
    usage_with("YNN");
    // F1 and the Down key come while the run reads the log.
    keys().press(Key::character(ascii::kEnter)).extended(scan::kF1).extended(scan::kDown);
    run();
    EXPECT_EQ(message(), message_window("Processing Interrupted"));
    // The answers left the cursor on row 13, so one Down moves it to row 15. A key lost during the
    // run would leave it on row 13.
    EXPECT_EQ(pc.screen.cursor_row(), 15) << "the Down typed during the run moved afterwards";
}

// F1 typed while the identification summary is printed stops it at the summary's first
// look at the keyboard.
TEST_F(FilterScreenTest, F1DuringTheIdentificationSummaryInterruptsIt) {
    log(kSmallLog);
    usage_with("NNY");
    keys().press(Key::character(ascii::kEnter));
    keys().then([] {});  // the scan's look finds no key
    keys().extended(scan::kF1);
    run();
    EXPECT_EQ(message(), message_window("Processing Interrupted"));
    EXPECT_TRUE(printed_has("   XXXXXXXXXXXXXXXXXXXXXXX  Processing Interrupted"));
    // The total closes the summary, so its absence shows that the report was cut short and not
    // merely marked at the end.
    EXPECT_FALSE(printed_has(blanks(17) + "    3    2.250  Total"));
}

// F1 typed after the run last looked at the keyboard (while the name summary or the end of
// the identification summary is printed, which read no key) belongs to that run: its end
// clears the request, and the next run completes.
TEST_F(FilterScreenTest, F1TypedAfterARunLastLookedEndsWithThatRun) {
    struct Case {
        const char* name;
        const char* answers;
        int looks;  // the looks at the keyboard a run of the small log makes
        std::string last_report_line;
    };
    // A name summary alone is looked at once, during the scan. The identification summary adds a
    // second look of its own, so its F1 must be queued one look later to count as late.
    const std::vector<Case> cases = {
        {"while the name summary is generated", "NYN", 1, "          3    2.250  100.0  Total"},
        {"at the end of the identification summary", "NNY", 2,
         blanks(17) + "    3    2.250  Total"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log(kSmallLog);
        // The printer keeps what the previous case printed; without this the count of two below
        // would include old reports.
        pc.printer.output.clear();
        usage_with(c.answers);
        keys().press(Key::character(ascii::kEnter));
        // Each look finds no key: the F1 comes after the last of them.
        for (int i = 0; i < c.looks; ++i) keys().then([] {});
        // The Enter after F1 starts the second run. If the request outlived the first run, this
        // one would stop at its first record and print its last report line no second time.
        keys().extended(scan::kF1).press(Key::character(ascii::kEnter));
        run();
        EXPECT_EQ(message(), message_window("Set Printer Top of Form"));
        EXPECT_FALSE(printed_has("   XXXXXXXXXXXXXXXXXXXXXXX  Processing Interrupted"));
        const std::vector<std::string> lines = printed();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.last_report_line), 2)
            << "both runs print their report whole";
    }
}

TEST_F(FilterScreenTest, PrinterOfflineBeforeTheRun) {
    log(kSmallLog);
    // These tests use 0x18 as the status of an offline printer. Set before Enter, it stops the run
    // from starting at all; set during a run, as in the next test, it interrupts.
    pc.printer.status_byte = 0x18;
    usage_with("YNN");
    keys().press(Key::character(ascii::kEnter));
    run();
    EXPECT_EQ(message(), message_window("Select or Turn Printer Online"));
    EXPECT_EQ(pc.printer.output, "");
}

TEST_F(FilterScreenTest, PrinterFailingDuringARunInterruptsIt) {
    std::vector<std::string> big;
    // With 2000 pairs there is still plenty to print after the status changes at the run's first
    // look at the keyboard.
    for (int i = 0; i < 2000; ++i) {
        big.push_back("A103-14-199209:00:00SMITH");
        big.push_back("**03-14-199210:00:00");
    }
    log(big);
    usage_with("YNN");
    // The printer goes offline once the run has started.
    keys().press(Key::character(ascii::kEnter)).then([this] { pc.printer.status_byte = 0x18; });
    run();
    EXPECT_EQ(message(), message_window("Processing Interrupted"));
}

TEST_F(FilterScreenTest, APrintJobThatFailsAtItsEndInterruptsTheRun) {
    log(kSmallLog);
    // The writes themselves succeed, so the failure is known only when the job is closed; the run
    // must still count as interrupted.
    pc.printer.fail_job_ends = true;  // a print command that exits with an error
    usage_with("YNN");
    keys().press(Key::character(ascii::kEnter));
    run();
    EXPECT_EQ(message(), message_window("Processing Interrupted"));
}

TEST_F(FilterScreenTest, MaintenanceAsksFirstAndDeletesTheRange) {
    log(kSmallLog);
    // The range 03-01-92 to 03-31-92 covers the first two pairs. Enter only raises the question: Q
    // leaves it open, N withdraws it, and the second Enter with Y deletes.
    keys().type("2").type("0301").type("92");
    down();
    keys().type("0331").type("92");
    keys().press(Key::character(ascii::kEnter));
    keys().type("Q");  // neither Y nor N: only the prompt tone
    keys().type("N");  // back to editing, the warning again
    keys().press(Key::character(ascii::kEnter)).type("Y");
    ASSERT_FALSE(run().ended);
    EXPECT_EQ(message(), " WARNING:  Above Records Will Be Deleted ");
    // Only the two April lines remain, unchanged and in their order.
    EXPECT_EQ(pc.disk.read_file(kLogFile), crlf({kSmallLog[4], kSmallLog[5]}));
    EXPECT_TRUE(printed_has("   A 1  03-14-92  09:00:00  SMITH           DELETE"));
    EXPECT_FALSE(printed_has("   A 1  04-02-92  09:00:00                  DELETE"));
}

TEST_F(FilterScreenTest, TheScreenStaysShownWhileTheDeletionWaitsForItsAnswer) {
    setup.option(kDimmer) = "1 ";
    rewrite_setup();
    log(kSmallLog);
    // The dimmer is set and the script idles for 90 seconds at the question. If the dimmer acted
    // there, the first row would be blank and the N would be used up by waking the screen.
    keys().type("2").press(Key::character(ascii::kEnter)).idle_seconds(90).type("N");
    ASSERT_FALSE(run().ended);
    EXPECT_FALSE(pc.screen.text_at(1, 1, 80) == blanks(80));
    // The answer was taken as such, not spent on waking the screen.
    EXPECT_EQ(message(), " WARNING:  Above Records Will Be Deleted ");
    EXPECT_EQ(pc.disk.read_file(kLogFile), crlf(kSmallLog));
}

TEST_F(FilterScreenTest, AFullDiskDuringADeleteRunInterruptsItAndKeepsTheLog) {
    std::vector<std::string> big;
    for (int i = 0; i < 500; ++i) {
        big.push_back("A102-14-199209:00:00LINE " + std::to_string(i));
        big.push_back("**02-14-199210:00:00");
    }
    log(big);
    // The range starts on 03-01-92 and the log is all February, so nothing is deleted and the
    // whole log has to be copied.
    keys().type("2").type("0301").type("92").press(Key::character(ascii::kEnter)).type("Y");
    // Set only after log() has written its file. The log is 25,890 bytes long, so a limit of 6,000
    // is reached well inside the copy, and the original must survive.
    pc.disk.faults().full_after_bytes = 6000;
    ASSERT_FALSE(run().ended);
    pc.disk.faults().full_after_bytes.reset();
    EXPECT_EQ(message(), message_window("Processing Interrupted"));
    EXPECT_EQ(pc.disk.read_file(kLogFile), crlf(big));
    EXPECT_EQ(printed().back(), "\f");
}

// Where the printer fails during a delete run; every case keeps the log as it was.
struct DeletePrinterFailure {
    const char* name;
    int pairs;              // the log's size: the report is below or above the report block
    bool job_end_fails;     // the job fails only at its end (a print command's exit)
    bool offline_at_start;  // the printer goes offline once the run has started
};

// Adds the parameter interface to the existing fixture, so the cases share its setup and helpers.
class DeleteRunPrinterFailure : public FilterScreenTest,
                                public ::testing::WithParamInterface<DeletePrinterFailure> {};

TEST_P(DeleteRunPrinterFailure, KeepsTheLogAndEndsInterrupted) {
    const DeletePrinterFailure& c = GetParam();
    std::vector<std::string> lines;
    for (int i = 0; i < c.pairs; ++i) {
        lines.push_back("A103-14-199209:00:00LINE " + std::to_string(i));
        lines.push_back("**03-14-199210:00:00");
    }
    log(lines);
    pc.printer.fail_job_ends = c.job_end_fails;
    // The dates stay blank, which puts the whole log in range: had the deletion gone through, no
    // line would be left, so an equal file proves it did not.
    keys().type("2").press(Key::character(ascii::kEnter)).type("Y");
    // Queued after the Y, so the printer is still online when the run is allowed to start and
    // fails only once it is under way.
    if (c.offline_at_start) keys().then([this] { pc.printer.status_byte = 0x18; });
    ASSERT_FALSE(run().ended);
    EXPECT_EQ(pc.disk.read_file(kLogFile), crlf(lines)) << c.name;
    // The half-made new log must be removed as well, not just left unused.
    EXPECT_FALSE(pc.disk.find_first(kLogCopyFile)) << c.name;
    EXPECT_EQ(message(), message_window("Processing Interrupted")) << c.name;
}

// Crosses two report sizes with two kinds of failure. With 3 pairs the report reaches the printer
// only at the end of the run; with 600 part of it is sent earlier, and the log must be kept even
// so.
const DeletePrinterFailure kDeletePrinterFailures[] = {
    {"SmallReportJobEndFails", 3, true, false},
    {"LargeReportJobEndFails", 600, true, false},
    {"SmallReportWritesFail", 3, false, true},
    {"LargeReportWritesFail", 600, false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeleteRunPrinterFailure,
                         ::testing::ValuesIn(kDeletePrinterFailures),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FilterScreenTest, NothingIsErasedInTheDrivesRoot) {
    // Names the command interpreter's pipe files would have: the run never touches them.
    std::filesystem::create_directories(pc.drive_c());
    for (const char* name : {"0OWNER.TXT", "1OWNER.DAT"}) {
        std::ofstream(pc.drive_c() / name) << "the owner's file";
    }
    log(kSmallLog);
    usage_with("NNY");
    keys().press(Key::character(ascii::kEnter));
    ASSERT_FALSE(run().ended);
    EXPECT_TRUE(printed_has("   SMITH             1    1.500"));
    EXPECT_TRUE(std::filesystem::exists(pc.drive_c() / "0OWNER.TXT"));
    EXPECT_TRUE(std::filesystem::exists(pc.drive_c() / "1OWNER.DAT"));
}

TEST_F(FilterScreenTest, MaintenanceWithThePrinterOffAsksOnlyOnce) {
    log(kSmallLog);
    pc.printer.status_byte = 0x18;
    keys().type("2").press(Key::character(ascii::kEnter)).type("Y");
    // The Y meets an offline printer and the run waits. This makes the printer ready, and the
    // Enter that follows tries again with the earlier Y still in force.
    keys().then([this] { pc.printer.status_byte = 0x90; });
    keys().press(Key::character(ascii::kEnter));
    ASSERT_FALSE(run().ended);
    // Deleted without a second question: the whole log was in the open range.
    EXPECT_EQ(pc.disk.read_file(kLogFile), "");
}

TEST_F(FilterScreenTest, AltFAndAltLNeedAReadyPrinter) {
    setup.line_feed_count = 2;
    rewrite_setup();
    keys().type("3").extended(scan::kAltF).extended(scan::kAltL);
    run();
    // One form feed for Alt F, then two line ends for a single Alt L, because the setup's line
    // feed count is 2.
    EXPECT_EQ(pc.printer.output, "\f\r\n\r\n");
    EXPECT_EQ(message(), message_window("Set Printer Top of Form"));

    // Emptied so that the check after the second run sees only what an offline printer let
    // through, which must be nothing.
    pc.printer.output.clear();
    pc.printer.status_byte = 0x18;
    keys().type("3").extended(scan::kAltF);
    run();
    EXPECT_EQ(pc.printer.output, "");
    EXPECT_EQ(message(), message_window("Select or Turn Printer Online"));
}

TEST_F(FilterScreenTest, EscLeavesForTheMenuAndTheFieldsStartBlankAgain) {
    keys().type("3").type("0314").press(Key::character(ascii::kEsc));
    keys().type("3");
    run();
    // The four digits typed before Esc would show as "03-14-  " if the fields outlived the return
    // to the menu.
    EXPECT_EQ(field(5, 8), "  -  -  ");
}

}  // namespace
}  // namespace vk::test
