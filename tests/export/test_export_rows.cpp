// Each export of a small log whose rows were worked out by hand, byte for byte, and read
// back as a spreadsheet or a JSON reader would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "export/export_fixture.h"
#include "export/record_writer.h"

namespace vk::test {

namespace {

// The sample log: seven pairs, a pair whose activity line lost its end line, a lone
// activity line at the end, and three damaged items (a comma cuts "X" off an
// identification, a line too short, a line with a sub code 9).
std::vector<std::string> sample_log() {
    // Order matters here: the two C2 lines stand next to each other, so the end line at 12:20
    // closes the later one at 10:20 and gives JONES 2.000 hours rather than 2.333. The Z0 pair has
    // no identification, which the selection cases further down rely on. Any change to a line has
    // to be carried by hand into the four expected texts and the total of 5.350 hours.
    return {
        "A103-14-199209:00:00SMITH",
        "**03-14-199210:30:00",
        "B003-14-199211:00:00M\x9A"
        "LLER,X",
        "**03-14-199211:15:00",
        "A104-02-199208:00:00SMITH",
        "**04-02-199208:01:00",
        "C204-03-199210:00:00",
        "C204-03-199210:20:00JONES",
        "**04-03-199212:20:00",
        "A1 BAD",
        "Z004-05-199209:00:00",
        "**04-05-199209:20:00",
        "Q904-05-199210:00:00",
        "Y304-06-199214:00:00SMITH",
        "**04-06-199214:45:00",
        "A104-07-199209:00:00SMITH",
        "**04-07-199209:30:00",
        "B004-08-199209:00:00SMITH",
    };
}

std::vector<std::string> sample_rates() {
    // Each row is a code, an identification and a rate ten characters wide. The SMITH row takes no
    // part in the unfiltered bill, where A1 costs 10.000 for SMITH; it prices a bill selected by
    // that identification.
    return {rate_row("A1", "", "   10.000"), rate_row("B0", "", "    0.000"),
            rate_row("Z0", "", "    2.000"), rate_row("**", "", "    5.000"),
            rate_row("", "SMITH", "   12.345")};
}

struct ExportRows : ExportFixture {
    // GoogleTest calls this before each TEST_F, so a test that writes a log of its own, as the
    // reversed one does, starts from the sample and leaves the other tests their rows.
    void SetUp() override {
        write_files();
        log(sample_log());
        rates(sample_rates());
    }
};

// Pairs stand in log order. The byte 9A of the log, a U umlaut in the DOS code page, comes out as
// the UTF-8 bytes C3 9C. Hours are rounded to thousandths: one minute is 60 / 3600 = 0.01667,
// shown as 0.017, and twenty minutes are 0.333.
const std::string kPairsCsv =
    "code,activity,identification,start,end,hours\r\n"
    "A1,\"LETTERS, MEMOS\",SMITH,1992-03-14T09:00:00,1992-03-14T10:30:00,1.500\r\n"
    "B0,SPREADSHEET,M\xC3\x9CLLER,1992-03-14T11:00:00,1992-03-14T11:15:00,0.250\r\n"
    "A1,\"LETTERS, MEMOS\",SMITH,1992-04-02T08:00:00,1992-04-02T08:01:00,0.017\r\n"
    "C2,PAYROLL,JONES,1992-04-03T10:20:00,1992-04-03T12:20:00,2.000\r\n"
    "Z0,** VANTORIK **,,1992-04-05T09:00:00,1992-04-05T09:20:00,0.333\r\n"
    "Y3,Other Activity - Non Menu,SMITH,1992-04-06T14:00:00,1992-04-06T14:45:00,0.750\r\n"
    "A1,\"LETTERS, MEMOS\",SMITH,1992-04-07T09:00:00,1992-04-07T09:30:00,0.500\r\n";

const std::string kCodesCsv =
    "code,activity,pairs,hours,share\r\n"
    "A1,\"LETTERS, MEMOS\",3,2.017,37.7\r\n"
    "B0,SPREADSHEET,1,0.250,4.7\r\n"
    "C2,PAYROLL,1,2.000,37.4\r\n"
    "Y3,Other Activity - Non Menu,1,0.750,14.0\r\n"
    "Z0,** VANTORIK **,1,0.333,6.2\r\n";

// One row for each identification and code, sorted by identification and then by code, so the pair
// without an identification comes first and SMITH has two rows. The reversed log is held to this
// same text.
const std::string kPeopleCsv =
    "identification,code,activity,pairs,hours\r\n"
    ",Z0,** VANTORIK **,1,0.333\r\n"
    "JONES,C2,PAYROLL,1,2.000\r\n"
    "M\xC3\x9CLLER,B0,SPREADSHEET,1,0.250\r\n"
    "SMITH,A1,\"LETTERS, MEMOS\",3,2.017\r\n"
    "SMITH,Y3,Other Activity - Non Menu,1,0.750\r\n";

// A1 by its own row, B0's zero rate and the codes without a row by "**", Z0 by its row.
const std::string kBillCsv =
    "identification,code,activity,pairs,hours,rate,amount\r\n"
    ",Z0,** VANTORIK **,1,0.333,2.000,0.666\r\n"
    "JONES,C2,PAYROLL,1,2.000,5.000,10.000\r\n"
    "M\xC3\x9CLLER,B0,SPREADSHEET,1,0.250,5.000,1.250\r\n"
    "SMITH,A1,\"LETTERS, MEMOS\",3,2.017,10.000,20.170\r\n"
    "SMITH,Y3,Other Activity - Non Menu,1,0.750,5.000,3.750\r\n";

// Both the tool's name before it and the folder after it are joined on with +, which works because
// this is a std::string and not a plain literal.
const std::string kDamagedNote = ": 3 damaged lines of ";

TEST_F(ExportRows, EachWhatAsCsvByteForByte) {
    struct Case {
        const char* what;
        const std::string* csv;
    };
    // Each case points at its expected text instead of copying it. In the bill, 0.333 x 2.000 =
    // 0.666 shows that the amount comes from the hours as shown: the exact third of an hour would
    // have given 0.667.
    for (const Case c : {Case{"pairs", &kPairsCsv}, Case{"codes", &kCodesCsv},
                         Case{"people", &kPeopleCsv}, Case{"bill", &kBillCsv}}) {
        SCOPED_TRACE(c.what);
        const ExportRun r = run({"--what", c.what});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, *c.csv);
        // The note about damaged lines goes to the error stream and leaves the status at 0, so the
        // exported text holds rows alone and a script does not take skipped lines for a failure.
        EXPECT_EQ(r.err, "vantorik-export" + kDamagedNote + folder() +
                             "/VKX-L002 skipped, as the reports skip them\n");
    }
}

TEST_F(ExportRows, JsonLinesByteForByte) {
    const ExportRun r = run({"--what", "bill", "--format", "json"});
    EXPECT_EQ(r.status, 0);
    // Compared as text because a JSON parser would read 2.000 and 2 as the same number. The text
    // also fixes the order of the keys, the three decimals and the line end, a bare \n where the
    // CSV has \r\n.
    EXPECT_EQ(r.out,
              "{\"identification\":\"\",\"code\":\"Z0\",\"activity\":\"** VANTORIK **\","
              "\"pairs\":1,\"hours\":0.333,\"rate\":2.000,\"amount\":0.666}\n"
              "{\"identification\":\"JONES\",\"code\":\"C2\",\"activity\":\"PAYROLL\","
              "\"pairs\":1,\"hours\":2.000,\"rate\":5.000,\"amount\":10.000}\n"
              "{\"identification\":\"M\xC3\x9CLLER\",\"code\":\"B0\",\"activity\":"
              "\"SPREADSHEET\",\"pairs\":1,\"hours\":0.250,\"rate\":5.000,\"amount\":1.250}\n"
              "{\"identification\":\"SMITH\",\"code\":\"A1\",\"activity\":\"LETTERS, MEMOS\","
              "\"pairs\":3,\"hours\":2.017,\"rate\":10.000,\"amount\":20.170}\n"
              "{\"identification\":\"SMITH\",\"code\":\"Y3\",\"activity\":"
              "\"Other Activity - Non Menu\",\"pairs\":1,\"hours\":0.750,\"rate\":5.000,"
              "\"amount\":3.750}\n");
}

TEST_F(ExportRows, CsvReadBackByACsvReader) {
    // The comma inside "LETTERS, MEMOS" must not split the field, and the empty identification
    // must still come back as a field, or the columns of those rows would shift.
    const auto records = read_csv(run({"--what", "people"}).out);
    const std::vector<std::vector<std::string>> expected = {
        {"identification", "code", "activity", "pairs", "hours"},
        {"", "Z0", "** VANTORIK **", "1", "0.333"},
        {"JONES", "C2", "PAYROLL", "1", "2.000"},
        {"M\xC3\x9CLLER", "B0", "SPREADSHEET", "1", "0.250"},
        {"SMITH", "A1", "LETTERS, MEMOS", "3", "2.017"},
        {"SMITH", "Y3", "Other Activity - Non Menu", "1", "0.750"},
    };
    EXPECT_EQ(records, expected);
}

TEST(CsvFields, QuotedWhereTheyMustBe) {
    struct Case {
        const char* text;
        const char* field;
    };
    // A comma, a quote, a leading blank or a line break puts the field in quotes, and a quote
    // inside is doubled: SAY "HI" becomes "SAY ""HI""". Empty text stays empty, without quotes.
    for (const Case c :
         {Case{"PLAIN", "PLAIN"}, Case{"A,B", "\"A,B\""}, Case{"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
          Case{" LEAD", "\" LEAD\""}, Case{"TWO\r\nLINES", "\"TWO\r\nLINES\""}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        std::string out;
        logexport::append_csv_field(out, c.text);
        EXPECT_EQ(out, c.field);
        // The added line end makes the field a complete record, so even the empty text must read
        // back as one record with one empty field.
        EXPECT_EQ(read_csv(out + "\r\n"), (std::vector<std::vector<std::string>>{{c.text}}));
    }
}

TEST(JsonStrings, EscapedAndParsedBack) {
    // A quote, a backslash and a control character cannot stand bare in a JSON string, while the
    // last text is one character of three UTF-8 bytes. The parsed value is compared, not the
    // spelling of the escape, so a different valid escape would pass too.
    for (const std::string text : {"PLAIN", "Q\"UOTE", "BACK\\SLASH", "CTRL\x01", "\xE2\x96\x91"}) {
        SCOPED_TRACE(text);
        std::string out;
        logexport::append_json_string(out, text);
        EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), text);
    }
}

TEST_F(ExportRows, JsonReadBackByAJsonParser) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::size_t rows;
    };
    const std::vector<Case> cases = {
        {"pairs", {"code", "activity", "identification", "start", "end", "hours"}, 7},
        {"codes", {"code", "activity", "pairs", "hours", "share"}, 5},
        {"people", {"identification", "code", "activity", "pairs", "hours"}, 5},
        {"bill", {"identification", "code", "activity", "pairs", "hours", "rate", "amount"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines =
            text_lines(run({"--what", c.what, "--format", "json"}).out);
        // An assertion, not an expectation: with the wrong number of lines the sums and keys below
        // would only add noise.
        ASSERT_EQ(lines.size(), c.rows);
        double hours = 0;
        for (const std::string& line : lines) {
            const nlohmann::json row = nlohmann::json::parse(line);
            std::vector<std::string> keys;
            for (const auto& item : row.items()) keys.push_back(item.key());
            // By default nlohmann::json keeps an object's keys sorted and not in the order of the
            // text, so both lists are sorted and this checks which keys there are. Their order is
            // fixed by the byte comparison of the bill.
            std::sort(keys.begin(), keys.end());
            std::vector<std::string> want = c.keys;
            std::sort(want.begin(), want.end());
            EXPECT_EQ(keys, want);
            hours += row["hours"].get<double>();
        }
        // The four exports group the same seven pairs differently, so each must add up to 1.500 +
        // 0.250 + 0.017 + 2.000 + 0.333 + 0.750 + 0.500 = 5.350.
        EXPECT_NEAR(hours, 5.350, 1e-9) << "every selected pair's hours";
    }
    // Index 1 is the second pair of the log, chosen for its non-ASCII identification.
    const nlohmann::json first =
        nlohmann::json::parse(text_lines(run({"--what", "pairs", "--format", "json"}).out)[1]);
    EXPECT_EQ(first["identification"], "M\xC3\x9CLLER");
    EXPECT_EQ(first["start"], "1992-03-14T11:00:00");
    EXPECT_EQ(first["hours"], 0.25);
}

TEST_F(ExportRows, SelectionByDatesInBothFormsAndByIdentification) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string csv;
    };
    const std::string head = "identification,code,activity,pairs,hours\r\n";
    // Both ends of a range belong to it: 04-05-92 still takes in the Z0 pair of that day. The year
    // 2092 selects 1992 because 92 is all that counts. With MCP a blank accepts any character at
    // its place, so " O" finds JONES by its second letter, while fourteen asterisks or fourteen
    // X's ask for pairs with or without an identification.
    const std::vector<Case> cases = {
        {"a range as the screen types it",
         {"--from", "04-01-92", "--thru", "04-05-92"},
         head + ",Z0,** VANTORIK **,1,0.333\r\nJONES,C2,PAYROLL,1,2.000\r\n"
                "SMITH,A1,\"LETTERS, MEMOS\",1,0.017\r\n"},
        {"the same range as ISO dates",
         {"--from", "1992-04-01", "--thru", "1992-04-05"},
         head + ",Z0,** VANTORIK **,1,0.333\r\nJONES,C2,PAYROLL,1,2.000\r\n"
                "SMITH,A1,\"LETTERS, MEMOS\",1,0.017\r\n"},
        {"years by their last two digits, as the reports compare them",
         {"--from", "2092-04-07"},
         head + "SMITH,A1,\"LETTERS, MEMOS\",1,0.500\r\n"},
        {"an open from date",
         {"--thru", "1992-03-14"},
         head + "M\xC3\x9CLLER,B0,SPREADSHEET,1,0.250\r\nSMITH,A1,\"LETTERS, MEMOS\",1,1.500\r\n"},
        {"a matching word",
         {"--id", "MITH"},
         head + "SMITH,A1,\"LETTERS, MEMOS\",3,2.017\r\n"
                "SMITH,Y3,Other Activity - Non Menu,1,0.750\r\n"},
        {"characters at their positions",
         {"--id", " O", "--match", "MCP"},
         head + "JONES,C2,PAYROLL,1,2.000\r\n"},
        {"every identified pair",
         {"--id", "**************"},
         head + "JONES,C2,PAYROLL,1,2.000\r\nM\xC3\x9CLLER,B0,SPREADSHEET,1,0.250\r\n"
                "SMITH,A1,\"LETTERS, MEMOS\",3,2.017\r\n"
                "SMITH,Y3,Other Activity - Non Menu,1,0.750\r\n"},
        // The C2 line without an identification matches; the C2 line of JONES after it is
        // taken with it, as the reports take it, because the match holds until a pair ends.
        {"every pair without an identification",
         {"--id", "XXXXXXXXXXXXXX"},
         head + ",Z0,** VANTORIK **,1,0.333\r\nJONES,C2,PAYROLL,1,2.000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        // People is the export used because its rows show at once whose pairs were selected and
        // how many.
        args.insert(args.end(), {"--what", "people"});
        const ExportRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.csv);
    }
}

TEST_F(ExportRows, AFilteredBillIsPricedByTheFilterRow) {
    // 2.017 x 12.345 = 24.899865 and 0.750 x 12.345 = 9.25875, rounded half up.
    const ExportRun r = run({"--id", "SMITH", "--what", "bill"});
    // The unfiltered bill prices these two rows at 10.000 and 5.000, by the A1 and the "**" row.
    // Selecting SMITH puts the SMITH row's rate on both.
    EXPECT_EQ(r.out,
              "identification,code,activity,pairs,hours,rate,amount\r\n"
              "SMITH,A1,\"LETTERS, MEMOS\",3,2.017,12.345,24.900\r\n"
              "SMITH,Y3,Other Activity - Non Menu,1,0.750,12.345,9.259\r\n");
}

TEST_F(ExportRows, PeopleAreTrueTotalsWhateverTheOrderOfTheLog) {
    // The same pairs with the log's pairs in reverse order.
    std::vector<std::string> lines = sample_log();
    std::vector<std::string> reversed;
    // Walks back from the end and copies a pair when it meets its end line, activity line first,
    // so each pair stays in reading order. The extra --i steps over the activity line just copied.
    // Lines not directly before an end line, such as the first C2 line, drop out; they count in no
    // total.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (lines[i].rfind("**", 0) == 0 && i > 0) {
            reversed.push_back(lines[i - 1]);
            reversed.push_back(lines[i]);
            --i;
        }
    }
    log(reversed);
    EXPECT_EQ(run({"--what", "people"}).out, kPeopleCsv);
}

TEST_F(ExportRows, OutputFileWrittenWholeWithNothingBeside) {
    // A folder of its own, apart from the one with the log, so the listing below sees nothing but
    // what the export put there.
    TempTree t;
    const auto file = t.root() / "people.csv";
    const ExportRun r = run({"--what", "people", "--output", file.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(slurp(file), kPeopleCsv);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(t.root()))
        names.push_back(e.path().filename().string());
    // A temporary file left beside the result would show up as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"people.csv"});
}

}  // namespace
}  // namespace vk::test
