#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "framework/files/setup.h"
#include "platform/dos_error.h"
#include "platform/headless.h"
#include "support/dos_errors.h"
#include "support/large_files.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Lines of a file whose every line ends in CR LF; a line end of any other kind fails.
std::vector<std::string> crlf_lines(const std::string& text) {
    // Both checks below are non-fatal, so callers assert the line count before they index the
    // result. Empty text gives no lines and no failure.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // For "a\r\nb\r\n" the first end is 1, the line is "a" and pos moves to 3, the start of
        // "b". A last piece without CR LF is reported and not returned.
        const auto end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end in CR LF after line " << lines.size();
            break;
        }
        std::string line = text.substr(pos, end - pos);
        // A lone LF, or a CR before the CR LF, would otherwise hide inside a line: "a\nb\r\n" is
        // found as one line, not two.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos)
            << "stray line end in line " << lines.size() + 1;
        lines.push_back(std::move(line));
        pos = end + 2;
    }
    return lines;
}

// Puts `end` after every line, the last included, so joining all lines of crlf_lines gives back
// the text it was split from. A count beyond the number of lines is cut to it.
std::string join(const std::vector<std::string>& lines, std::size_t count,
                 std::string_view end = "\r\n") {
    std::string out;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
        out += lines[i];
        out += end;
    }
    return out;
}

// Every comma that separates items (not one inside quotes) replaced by `separator`.
std::string replace_separators(std::string_view text, std::string_view separator) {
    std::string out;
    bool in_quotes = false;
    for (char c : text) {
        // The quote itself is copied too; only the state changes. In "Letters, Memos" the comma is
        // met with in_quotes true and stays.
        if (c == '"') in_quotes = !in_quotes;
        // An unclosed quote reaches no further than its line, as the parser also has it.
        if (c == '\r' || c == '\n') in_quotes = false;
        if (c == ',' && !in_quotes) {
            out += separator;
        } else {
            out += c;
        }
    }
    return out;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again: "\r\n" to "\r\n    " ends. `from` must not be empty, as an empty pattern matches
// at every position.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (auto pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// Needs at least one character, because pop_back on an empty string is undefined.
std::string without_last_char(std::string text) {
    text.pop_back();
    return text;
}

std::string without_trailing_blanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Binary mode keeps the host from translating line ends, so the bytes on disk are exactly those
// given. What the file held before is dropped.
void write_host(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that can't be opened reads as an empty string, which then fails the caller's comparison
// instead of throwing.
std::string read_host(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the utilities program holds when it writes the file on a first run on a colour
// display, after the shell's Drive:Path has been entered.
SetupRecord first_run_record() {
    SetupRecord s;
    // 13 characters and 27 blanks make a name of 40, so the writers can be told apart by whether
    // the blanks reach the file.
    s.system_name = "VANTORIK NAME" + std::string(27, ' ');
    s.shell_drive_path = "C:\\VANT";
    const char* options[] = {"7", "1", "1", "0",  "3", "N ", "N", "N", "N", "              ",
                             "N", "3", " ", "0 ", " ", " "};
    for (int n = 1; n <= 16; ++n) s.option(n) = options[n - 1];
    s.prompt_frequency = 523.25f;
    s.prompt_duration = 3.4125f;
    s.program_path = "C:\\VANT\\";
    s.program_path_bare = "C:\\VANT";
    s.system_password = std::string(8, ' ');
    return s;
}

// A record in which every string is told apart by its place, with the awkward cases: a
// comma inside a name, trailing blanks, "N " and "5 " options, 14 blanks.
SetupRecord varied_record() {
    SetupRecord s;
    s.system_name = "Owner's Shell   ";
    for (int i = 0; i < kStoredActivities; ++i) {
        // Activity 0 gets the letter A and activity 21 the letter V; its third sub-activity (k =
        // 2) would be "Sub A3", "D:\SA3" and "GOA3". A string that lands in the wrong field thus
        // shows where it came from.
        const std::string code(1, static_cast<char>('A' + i));
        Activity& a = s.activities[static_cast<std::size_t>(i)];
        a.name = "Name " + code;
        a.sub_menu = i % 2 == 0 ? "Y" : "N";
        a.drive_path = "C:\\DIR" + code;
        a.command = "RUN" + code;
        for (int k = 0; k < kSubActivities; ++k) {
            const std::string sub = code + std::to_string(k + 1);
            SubActivity& sa = a.subs[static_cast<std::size_t>(k)];
            sa.name = "Sub " + sub;
            sa.drive_path = "D:\\S" + sub;
            sa.command = "GO" + sub;
        }
    }
    // These overrides come after the loop, which would otherwise write over them.
    s.activities[0].name = "Letters, Memos";
    s.activities[1].name = "Ledger   ";
    s.activities[1].subs[7].command = "PAY /X  ";
    s.shell_drive_path = "C:\\VANT  ";
    const char* options[] = {"7", "1", "15", "0",  "3", "5 ", "Y", "2", "1", "              ",
                             "Y", "4", " ",  "12", "D", "V",  "",  "",  "",  "",
                             "",  ""};
    for (int n = 1; n <= kOptionCount; ++n) s.option(n) = options[n - 1];
    // 784.875 and 2.84375 are sums of powers of two, so they are held exactly and can be compared
    // with EXPECT_EQ.
    s.prompt_frequency = 784.875f;
    s.prompt_duration = 2.84375f;
    s.cga_flag = 0;
    s.mono_flag = 0;
    s.line_feed_count = 12;
    s.alternate_copy = 1;
    s.program_path = "C:\\VANT\\";
    s.program_path_bare = "C:\\VANT";
    s.alternate_path = "D:\\VANT\\";
    s.system_password = "Q7#k, x ";
    return s;
}

// Every string of a record, in file order.
std::vector<std::string> strings_of(const SetupRecord& s) {
    // The order must stay that of the file, so that the index of a mismatch leads to its line.
    // With 22 activities of 28 strings this gives 1 + 616 + 1 + 22 + 4 = 644 strings.
    std::vector<std::string> out{s.system_name};
    for (const Activity& a : s.activities) {
        out.insert(out.end(), {a.name, a.sub_menu, a.drive_path, a.command});
        for (const SubActivity& sa : a.subs)
            out.insert(out.end(), {sa.name, sa.drive_path, sa.command});
    }
    out.push_back(s.shell_drive_path);
    out.insert(out.end(), s.options.begin(), s.options.end());
    out.insert(out.end(),
               {s.program_path, s.program_path_bare, s.alternate_path, s.system_password});
    return out;
}

// Strings are compared as one list and the six numbers one by one, since strings_of leaves the
// numbers out. A new field of the record has to be added to one of the two, or no round trip will
// notice its loss.
void expect_same_record(const SetupRecord& expected, const SetupRecord& actual) {
    EXPECT_EQ(strings_of(expected), strings_of(actual));
    EXPECT_EQ(expected.prompt_frequency, actual.prompt_frequency);
    EXPECT_EQ(expected.prompt_duration, actual.prompt_duration);
    EXPECT_EQ(expected.cga_flag, actual.cga_flag);
    EXPECT_EQ(expected.mono_flag, actual.mono_flag);
    EXPECT_EQ(expected.line_feed_count, actual.line_feed_count);
    EXPECT_EQ(expected.alternate_copy, actual.alternate_copy);
}

// The fourth item of line 642 of a setup file's text.
std::string alternate_copy_item(const std::string& text) {
    const auto lines = crlf_lines(text);
    // The marker can't equal a digit, so a short file fails the caller's comparison with a
    // readable message and lines[641] is never reached.
    if (lines.size() < 642) return "<short file>";
    std::stringstream line(lines[641]);
    std::string item;
    // Each pass overwrites `item`, so the last one counts: "0,0,12,1" yields "0", "0", "12" and
    // then "1".
    for (int i = 0; i < 4; ++i) std::getline(line, item, ',');
    return item;
}

// ---------------------------------------------------------------------------------------

TEST(SetupFormatSingle, ShortestFormOfAtMostSevenDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // The edges are the seven-digit limit and the sign of zero. 1234567 has seven digits and stays
    // plain, 16777216 has eight and goes to an exponent, 1.0000001 rounds to "1", and negative
    // zero loses its sign.
    const Case cases[] = {
        {523.25f, "523.25"},
        {3.4125f, "3.4125"},
        {1046.5f, "1046.5"},
        {2.275f, "2.275"},
        {3.98125f, "3.98125"},
        {493.88f, "493.88"},
        {784.875f, "784.875"},
        {4.55f, "4.55"},
        {2.84375f, "2.84375"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {1000000.0f, "1000000"},
        {1234567.0f, "1234567"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {-523.25f, "-523.25"},
        {1.0f / 3.0f, "0.3333333"},
        {1.0000001f, "1"},
        {0.0001f, "0.0001"},
        {16777216.0f, "1.677722e+07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_single(c.value), c.text);
    }
}

TEST(SetupFormatSingle, ShortFormsReadBackToTheSameValue) {
    // Only values that seven digits can tell apart belong here. 1.0000001f would not pass, since
    // it is written as "1".
    for (float value : {523.25f, 3.4125f, 1046.5f, 2.275f, 3.98125f, 493.88f, 784.875f, 4.55f,
                        2.84375f, 0.1f, 18.2f, 99.0f}) {
        const std::string text = format_single(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value);
        // No blank for the sign and no exponent may appear in values of this size.
        EXPECT_EQ(text.find_first_of(" eE"), std::string::npos);
    }
}

TEST(SetupFormat, FirstRunFileHoldsTheExactBytes) {
    SetupRecord s = first_run_record();
    const std::string text = format_setup(s, SetupWriter::kUtilities);
    const auto lines = crlf_lines(text);
    ASSERT_EQ(lines.size(), 643u);

    struct Case {
        int line;
        const char* bytes;
    };
    const Case cases[] = {
        {1, "\"VANTORIK NAME\""},
        {2, "\"\""},
        {617, "\"\""},
        {618, "\"C:\\VANT\""},
        {619, "\"7\""},
        {620, "\"1\""},
        {621, "\"1\""},
        {622, "\"0\""},
        {623, "\"3\""},
        {624, "\"N \""},
        {628, "\"              \""},
        {632, "\"0 \""},
        {640, "\"\""},
        {641, "523.25,3.4125"},
        {642, "0,0,0,0"},
        {643, "\"C:\\VANT\\\",\"C:\\VANT\",\"\",\"        \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        EXPECT_EQ(lines[static_cast<std::size_t>(c.line - 1)], c.bytes);
    }
}

TEST(SetupFormat, LinesFollowTheFileOrder) {
    SetupRecord s = varied_record();
    const auto lines = crlf_lines(format_setup(s, SetupWriter::kOptions));
    ASSERT_EQ(lines.size(), 643u);

    struct Case {
        int line;
        const char* bytes;
    };
    const Case cases[] = {
        {1, "\"Owner's Shell   \""},
        {2, "\"Letters, Memos\""},
        {3, "\"Y\""},
        {4, "\"C:\\DIRA\""},
        {5, "\"RUNA\""},
        {6, "\"Sub A1\""},
        {7, "\"D:\\SA1\""},
        {8, "\"GOA1\""},
        {27, "\"Sub A8\""},
        {29, "\"GOA8\""},
        {30, "\"Ledger   \""},
        {31, "\"N\""},
        {57, "\"PAY /X  \""},
        {590, "\"Name V\""},
        {617, "\"GOV8\""},
        {618, "\"C:\\VANT  \""},
        {619, "\"7\""},
        {621, "\"15\""},
        {624, "\"5 \""},
        {628, "\"              \""},
        {632, "\"12\""},
        {633, "\"D\""},
        {634, "\"V\""},
        {635, "\"\""},
        {641, "784.875,2.84375"},
        {642, "0,0,12,1"},
        {643, "\"C:\\VANT\\\",\"C:\\VANT\",\"D:\\VANT\\\",\"Q7#k, x \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        EXPECT_EQ(lines[static_cast<std::size_t>(c.line - 1)], c.bytes);
    }
}

TEST(SetupFormat, OptionsCutToTheirWidthsWriteTheReservedOnesEmpty) {
    SetupRecord s = varied_record();
    for (int n = 17; n <= kOptionCount; ++n) s.option(n) = "left over";
    s.option(10) = "";
    // What the options program does at its start.
    for (int n = 1; n <= kOptionCount; ++n) {
        std::string& o = s.option(n);
        // resize both cuts and pads: "left over" becomes "" at width 0, and the empty option 10
        // becomes 14 blanks.
        o.resize(static_cast<std::size_t>(option_width(n)), ' ');
    }
    const auto lines = crlf_lines(format_setup(s, SetupWriter::kOptions));
    ASSERT_EQ(lines.size(), 643u);
    for (int line = 635; line <= 640; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        EXPECT_EQ(lines[static_cast<std::size_t>(line - 1)], "\"\"");
    }
    EXPECT_EQ(lines[627], "\"" + std::string(14, ' ') + "\"");
    EXPECT_EQ(lines[623], "\"5 \"");
}

TEST(SetupFormat, UtilitiesWriterShortensMenuStringsInMemoryOnly) {
    SetupRecord s = varied_record();
    s.activities[2].sub_menu = "Y ";
    s.activities[2].drive_path = "C:\\WP   ";
    s.activities[2].subs[0].name = "Letters  ";
    s.program_path = "C:\\VANT\\ ";
    // The copy must be taken before the save, which changes the strings of `s` in place.
    const SetupRecord before = s;

    HeadlessMachine m;
    save_setup(m.disk, s, SetupWriter::kUtilities);
    const auto lines = crlf_lines(read_host(m.vant_dir() / "VK5-S001"));
    ASSERT_EQ(lines.size(), 643u);
    // The shortened record must give the same text as the whole one, so saving twice writes the
    // same bytes.
    EXPECT_EQ(format_setup(before, SetupWriter::kUtilities),
              format_setup(s, SetupWriter::kUtilities));

    // Written short, kept short.
    EXPECT_EQ(lines[29], "\"Ledger\"");
    EXPECT_EQ(s.activities[1].name, "Ledger");
    EXPECT_EQ(lines[56], "\"PAY /X\"");
    EXPECT_EQ(s.activities[1].subs[7].command, "PAY /X");
    EXPECT_EQ(s.activities[2].sub_menu, "Y");
    EXPECT_EQ(s.activities[2].drive_path, "C:\\WP");
    EXPECT_EQ(s.activities[2].subs[0].name, "Letters");
    // Written short, kept whole.
    EXPECT_EQ(lines[0], "\"Owner's Shell\"");
    EXPECT_EQ(s.system_name, before.system_name);
    EXPECT_EQ(lines[617], "\"C:\\VANT\"");
    EXPECT_EQ(s.shell_drive_path, before.shell_drive_path);
    // Written and kept as held.
    EXPECT_EQ(lines[627], "\"" + std::string(14, ' ') + "\"");
    EXPECT_EQ(lines[623], "\"5 \"");
    EXPECT_EQ(s.options, before.options);
    EXPECT_EQ(lines[642], "\"C:\\VANT\\ \",\"C:\\VANT\",\"D:\\VANT\\\",\"Q7#k, x \"");
    EXPECT_EQ(s.program_path, before.program_path);
    EXPECT_EQ(s.system_password, before.system_password);
}

TEST(SetupFormat, OptionsWriterChangesNothingInMemory) {
    SetupRecord s = varied_record();
    const SetupRecord before = s;
    // The text is not needed; only what the call does to `s` counts.
    format_setup(s, SetupWriter::kOptions);
    expect_same_record(before, s);
}

TEST(SetupRoundTrip, FormatParseFormatIsByteIdentical) {
    struct Case {
        const char* name;
        SetupRecord record;
        SetupWriter writer;
    };
    const Case cases[] = {
        {"varied, options writer", varied_record(), SetupWriter::kOptions},
        {"varied, utilities writer", varied_record(), SetupWriter::kUtilities},
        {"first run, utilities writer", first_run_record(), SetupWriter::kUtilities},
        {"first run, options writer", first_run_record(), SetupWriter::kOptions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Formatting with the utilities writer may shorten the record it is given, so a copy is
        // formatted and c.record stays as the reference.
        SetupRecord held = c.record;
        const std::string written = format_setup(held, c.writer);
        SetupRecord read;
        ASSERT_TRUE(parse_setup(written, read));
        // Formatted through another copy, so that `read` can still be compared as it was parsed.
        SetupRecord again = read;
        EXPECT_EQ(format_setup(again, c.writer), written);
        if (c.writer == SetupWriter::kOptions) {
            expect_same_record(c.record, read);
        } else {
            // Only the trailing blanks of the menu strings, the name and the shell path go.
            SetupRecord expected = held;
            // Covers the menu strings only, so the name and the shell path are trimmed separately
            // below. The password of eight blanks and options such as "5 " must come back whole.
            shorten_menu_strings(expected);
            expected.system_name = without_trailing_blanks(c.record.system_name);
            expected.shell_drive_path = without_trailing_blanks(c.record.shell_drive_path);
            expect_same_record(expected, read);
        }
    }
}

TEST(SetupRoundTrip, AwkwardStringsComeBackWhole) {
    SetupRecord s = varied_record();
    SetupRecord read;
    ASSERT_TRUE(parse_setup(format_setup(s, SetupWriter::kOptions), read));
    EXPECT_EQ(read.activities[0].name, "Letters, Memos");
    EXPECT_EQ(read.option(6), "5 ");
    EXPECT_EQ(read.option(10), std::string(14, ' '));
    EXPECT_EQ(read.option(13), " ");
    EXPECT_EQ(read.option(17), "");
    EXPECT_EQ(read.system_password, "Q7#k, x ");
}

TEST(SetupParse, ReadsEveryLayoutThatKeepsTheItemsOnTheirLines) {
    const SetupRecord s = varied_record();
    SetupRecord held = s;
    const std::string written = format_setup(held, SetupWriter::kOptions);
    struct Case {
        const char* name;
        std::string text;
    };
    // The commas inside "Letters, Memos" and the password are quoted, so replace_separators leaves
    // them alone. The case with blanks at line starts also leaves four blanks after the last line
    // end. The reader takes 640 + 2 + 4 + 4 = 650 items and must not mind what follows.
    const Case cases[] = {
        {"as written", written},
        {"LF line ends", replace_all(written, "\r\n", "\n")},
        {"no final CR LF", written.substr(0, written.size() - 2)},
        {"no final LF", without_last_char(replace_all(written, "\r\n", "\n"))},
        {"blanks around the separators", replace_separators(written, "   ,  ")},
        {"blanks at the start of lines", replace_all(written, "\r\n", "\r\n    ")},
        {"lines after the last ignored", written + "\"extra\",1,2\r\nmore\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRecord read;
        ASSERT_TRUE(parse_setup(c.text, read));
        expect_same_record(s, read);
    }
}

TEST(SetupParse, ItemSyntax) {
    SetupRecord base = varied_record();
    const auto lines = crlf_lines(format_setup(base, SetupWriter::kOptions));
    struct Case {
        const char* name;
        int line;
        std::string replacement;
        std::function<void(const SetupRecord&)> check;
    };
    const Case cases[] = {
        {"unquoted strings lose trailing blanks", 643, "C:\\VANT\\   ,C:\\VANT,\"\",PASSWORD  ",
         [](const SetupRecord& r) {
             EXPECT_EQ(r.program_path, "C:\\VANT\\");
             EXPECT_EQ(r.program_path_bare, "C:\\VANT");
             EXPECT_EQ(r.alternate_path, "");
             EXPECT_EQ(r.system_password, "PASSWORD");
         }},
        {"unquoted string keeps inner blanks", 2, "  Word Processing  ",
         [](const SetupRecord& r) { EXPECT_EQ(r.activities[0].name, "Word Processing"); }},
        {"quoted string keeps its blanks", 2, "   \"  Word  \"",
         [](const SetupRecord& r) { EXPECT_EQ(r.activities[0].name, "  Word  "); }},
        {"text after the closing quote is dropped", 643, "\"A\"x,\"B\" ,\"C\"y z,\"D\"",
         [](const SetupRecord& r) {
             EXPECT_EQ(r.program_path, "A");
             EXPECT_EQ(r.program_path_bare, "B");
             EXPECT_EQ(r.alternate_path, "C");
             EXPECT_EQ(r.system_password, "D");
         }},
        {"open quote ends at the line end", 2, "\"Word, Processing",
         [](const SetupRecord& r) {
             EXPECT_EQ(r.activities[0].name, "Word, Processing");
             EXPECT_EQ(r.activities[0].sub_menu, "Y");
         }},
        {"numbers with blanks around them", 641, " 523.25 ,  3.4125  ",
         [](const SetupRecord& r) {
             EXPECT_EQ(r.prompt_frequency, 523.25f);
             EXPECT_EQ(r.prompt_duration, 3.4125f);
         }},
        {"a number that is not one reads as 0", 642, "1,abc,12,1",
         [](const SetupRecord& r) {
             EXPECT_EQ(r.cga_flag, 1);
             EXPECT_EQ(r.mono_flag, 0);
             EXPECT_EQ(r.line_feed_count, 12);
             EXPECT_EQ(r.alternate_copy, 1);
         }},
        {"an empty item is an empty string or 0", 642, "1,,7,2",
         [](const SetupRecord& r) {
             EXPECT_EQ(r.cga_flag, 1);
             EXPECT_EQ(r.mono_flag, 0);
             EXPECT_EQ(r.line_feed_count, 7);
             EXPECT_EQ(r.alternate_copy, 2);
         }},
        {"an integer with a fraction is rounded", 642, "0,1,11.6,+1",
         [](const SetupRecord& r) {
             EXPECT_EQ(r.mono_flag, 1);
             EXPECT_EQ(r.line_feed_count, 12);
             EXPECT_EQ(r.alternate_copy, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that replacements don't add up.
        auto changed = lines;
        changed[static_cast<std::size_t>(c.line - 1)] = c.replacement;
        SetupRecord read;
        ASSERT_TRUE(parse_setup(join(changed, changed.size()), read));
        c.check(read);
    }
}

TEST(SetupParse, EmptyTextLeavesTheRecordAlone) {
    SetupRecord s;
    s.system_name = "untouched";
    s.line_feed_count = 5;
    // Empty text is the one short input that returns false; blanks alone already throw, as
    // short_cases has it.
    EXPECT_FALSE(parse_setup("", s));
    EXPECT_EQ(s.system_name, "untouched");
    EXPECT_EQ(s.line_feed_count, 5);
}

// A malformed text and the line number the error must carry. Both the too-short texts and those
// with items on the wrong lines use it.
struct ShortCase {
    const char* name;
    std::string text;
    int line;
};

std::vector<ShortCase> short_cases() {
    SetupRecord s = varied_record();
    const std::string written = format_setup(s, SetupWriter::kOptions);
    const auto lines = crlf_lines(written);
    // join has CR LF as its default, so the LF variant is converted afterwards.
    auto lf_lines = [](std::string t) { return replace_all(std::move(t), "\r\n", "\n"); };
    return {
        {"cut after line 1", join(lines, 1), 2},
        {"cut after line 300", join(lines, 300), 301},
        {"cut after line 300, LF ends", lf_lines(join(lines, 300)), 301},
        {"cut inside line 301", join(lines, 300) + "\"Sub", 302},
        {"cut after line 642", join(lines, 642), 643},
        {"line 643 left empty", join(lines, 642) + "\r\n", 644},
        {"line 643 short of one item", join(lines, 642) + "\"A\",\"B\",\"C\"\r\n", 644},
        {"line 643 ending in a separator", join(lines, 642) + "\"A\",\"B\",\"C\",", 643},
        {"blanks only", "   ", 1},
    };
}

// Items that stand off the lines where the format puts them: every later item would land
// in the wrong field, so the file is damaged and the record is left alone.
TEST(SetupParse, ItemsOffTheirLinesAreInvalidDataNamingTheLine) {
    SetupRecord s = varied_record();
    const std::string written = format_setup(s, SetupWriter::kOptions);
    const auto lines = crlf_lines(written);
    // The three helpers work on copies of the good lines, so the cases don't affect one another.
    // Line numbers count from 1.
    auto changed = [&lines](int line, std::string text) {
        auto out = lines;
        out[static_cast<std::size_t>(line - 1)] = std::move(text);
        return join(out, out.size());
    };
    auto without = [&lines](int line) {
        auto out = lines;
        out.erase(out.begin() + (line - 1));
        return join(out, out.size());
    };
    auto with_extra = [&lines](int after, std::string text) {
        auto out = lines;
        out.insert(out.begin() + after, std::move(text));
        return join(out, out.size());
    };
    const ShortCase cases[] = {
        {"two items on the line of one", changed(2, "\"AB\",\"CD\""), 2},
        {"two items on the line of the first option", changed(619, "\"7\",\"1\""), 619},
        {"the sound pair short of an item", changed(641, "523.25"), 641},
        {"five integers", changed(642, "0,0,0,0,0"), 642},
        {"five strings", changed(643, "\"A\",\"B\",\"C\",\"D\",\"E\""), 643},
        {"a line too many among the activities", with_extra(2, "\"Extra\""), 641},
        {"a line missing among the activities", without(5), 640},
        {"all on one line", replace_all(written, "\r\n", ","), 1},
        {"one item per line", replace_separators(written, "\r\n"), 641},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRecord read;
        // Shows that nothing is stored before the whole text has been accepted.
        read.system_name = "untouched";
        try {
            parse_setup(c.text, read);
            // Reached only if the call returns. The failure is non-fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const DosError& e) {
            EXPECT_EQ(e.code(), DosErrorCode::kInvalidData);
            EXPECT_EQ(e.file(), "VK5-S001");
            EXPECT_EQ(e.line(), c.line);
        }
        EXPECT_EQ(read.system_name, "untouched");
    }
}

// Goes through the same texts as the load test below, but without a disk, so a fault in parsing
// can be told from one in file access.
TEST(SetupParse, ShortTextThrowsInputPastEndNamingTheLine) {
    for (const ShortCase& c : short_cases()) {
        SCOPED_TRACE(c.name);
        SetupRecord s;
        s.system_name = "untouched";
        try {
            parse_setup(c.text, s);
            ADD_FAILURE() << "no error";
        } catch (const DosError& e) {
            EXPECT_EQ(e.code(), DosErrorCode::kInputPastEnd);
            EXPECT_EQ(e.file(), "VK5-S001");
            EXPECT_EQ(e.line(), c.line);
        }
        EXPECT_EQ(s.system_name, "untouched");
    }
}

TEST(SetupLoad, MissingFileIsCreatedEmptyForItsOwnerOnly) {
    HeadlessMachine m;
    const fs::path file = m.vant_dir() / "VK5-S001";
    ASSERT_FALSE(fs::exists(file));
    SetupRecord s;
    // False means that there was no record to read, and the caller's record keeps its default
    // values.
    EXPECT_FALSE(load_setup(m.disk, s));
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    // The mask leaves just the permission bits for owner, group and others; any bit beyond read
    // and write for the owner fails.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    expect_same_record(SetupRecord{}, s);
}

TEST(SetupLoad, EmptyFileYieldsFalseAndStaysEmpty) {
    HeadlessMachine m;
    const fs::path file = m.vant_dir() / "VK5-S001";
    write_host(file, "");
    SetupRecord s;
    EXPECT_FALSE(load_setup(m.disk, s));
    EXPECT_EQ(s.option(1), "");
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(SetupLoad, ReadsTheFileOfTheCurrentDirectory) {
    HeadlessMachine m;
    SetupRecord s = varied_record();
    const std::string written = format_setup(s, SetupWriter::kOptions);
    // Named in lower case on the host: DOS names match without regard to case.
    write_host(m.vant_dir() / "vk5-s001", written);
    SetupRecord read;
    EXPECT_TRUE(load_setup(m.disk, read));
    expect_same_record(varied_record(), read);
    // Loading must neither rewrite the file nor change its name on the host.
    EXPECT_EQ(read_host(m.vant_dir() / "vk5-s001"), written);
}

TEST(SetupLoad, ShortFileThrowsAndIsLeftAsItWas) {
    for (const ShortCase& c : short_cases()) {
        SCOPED_TRACE(c.name);
        // A new machine for each case, so that no file is carried over from the one before.
        HeadlessMachine m;
        const fs::path file = m.vant_dir() / "VK5-S001";
        write_host(file, c.text);
        SetupRecord s;
        try {
            load_setup(m.disk, s);
            ADD_FAILURE() << "no error";
        } catch (const DosError& e) {
            EXPECT_EQ(e.code(), DosErrorCode::kInputPastEnd);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_STREQ(dos_error_text(e.code()), "Input past end of file");
        }
        // A damaged file must survive the failed load byte for byte, and the record must not be
        // filled in part.
        EXPECT_EQ(read_host(file), c.text);
        EXPECT_EQ(s.option(1), "");
    }
}

TEST(SetupSave, WritesTheWholeFileForItsOwnerOnly) {
    HeadlessMachine m;
    SetupRecord s = first_run_record();
    save_setup(m.disk, s, SetupWriter::kUtilities);
    const fs::path file = m.vant_dir() / "VK5-S001";
    // A fresh record is formatted for comparison, since the save may have shortened the strings of
    // `s`.
    SetupRecord expected_text_source = first_run_record();
    EXPECT_EQ(read_host(file), format_setup(expected_text_source, SetupWriter::kUtilities));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    SetupRecord read;
    ASSERT_TRUE(load_setup(m.disk, read));
    EXPECT_EQ(read.option(1), "7");
    EXPECT_EQ(read.prompt_frequency, 523.25f);
    EXPECT_EQ(read.prompt_duration, 3.4125f);
}

TEST(SetupSave, AlternateCopyIsRefreshedButNeverCreated) {
    const std::string old_copy = "old copy\r\n";
    struct Case {
        const char* name;
        SetupWriter writer;
        int alternate_copy;
        std::string alternate_path;
        bool copy_exists;
        std::string primary_holds;
        bool copy_written;
        // What the record in memory must hold once save_setup has returned.
        int after;
    };
    // When the copy is refreshed, the main file holds 1, the copy 2, and the record is back at 1.
    // It takes a mark of 1, a path and an existing copy together; lacking one of them, no copy is
    // written. A record that starts with 2 writes that 2 to the main file, leaves the copy alone
    // and ends at 1.
    const Case cases[] = {
        {"copy refreshed", SetupWriter::kOptions, 1, "D:\\VANT\\", true, "1", true, 1},
        {"copy refreshed by the utilities", SetupWriter::kUtilities, 1, "D:\\VANT\\", true, "1",
         true, 1},
        {"no copy to refresh", SetupWriter::kOptions, 1, "D:\\VANT\\", false, "1", false, 1},
        {"no alternate drive", SetupWriter::kOptions, 0, "D:\\VANT\\", true, "0", false, 0},
        {"no alternate path", SetupWriter::kOptions, 1, "", true, "1", false, 1},
        {"record that holds 2", SetupWriter::kOptions, 2, "D:\\VANT\\", true, "2", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine m;
        const fs::path copy_dir = m.add_drive('D') / "VANT";
        fs::create_directories(copy_dir);
        const fs::path copy = copy_dir / "VK5-S001";
        if (c.copy_exists) write_host(copy, old_copy);

        SetupRecord s = varied_record();
        s.alternate_copy = c.alternate_copy;
        s.alternate_path = c.alternate_path;
        save_setup(m.disk, s, c.writer);

        const std::string primary = read_host(m.vant_dir() / "VK5-S001");
        EXPECT_EQ(alternate_copy_item(primary), c.primary_holds);
        EXPECT_EQ(s.alternate_copy, c.after);
        if (c.copy_written) {
            const std::string copied = read_host(copy);
            EXPECT_EQ(alternate_copy_item(copied), "2");
            // Turning the copy's "12,2" into "12,1" must give the main file, so the mark is the
            // only difference between the two.
            EXPECT_EQ(replace_all(copied, "12,2\r\n", "12,1\r\n"), primary);
        } else if (c.copy_exists) {
            EXPECT_EQ(read_host(copy), old_copy);
        } else {
            EXPECT_FALSE(fs::exists(copy));
        }
    }
}

// Were the shell's own file taken for a copy, the second save would write it again with the mark
// 2. The path is in lower case, so the comparison has to ignore case.
TEST(SetupSave, AnAlternateDirectoryThatIsTheShellsOwnIsNoCopy) {
    HeadlessMachine m;
    SetupRecord s = varied_record();
    s.alternate_copy = 1;
    s.alternate_path = "c:\\vant\\";  // the alternate letter set to the shell's own drive
    save_setup(m.disk, s, SetupWriter::kOptions);  // creates the file
    save_setup(m.disk, s, SetupWriter::kOptions);  // now it "exists" in the alternate path
    EXPECT_EQ(alternate_copy_item(read_host(m.vant_dir() / "VK5-S001")), "1");
    EXPECT_EQ(s.alternate_copy, 1);
}

TEST(SetupSave, FullDiskLeavesTheOldFileWhole) {
    HeadlessMachine m;
    const fs::path file = m.vant_dir() / "VK5-S001";
    SetupRecord old_record = varied_record();
    const std::string old_text = format_setup(old_record, SetupWriter::kOptions);
    write_host(file, old_text);

    // The text has 643 lines of at least four bytes each, so the disk is full long before the
    // whole of it is written.
    m.disk.faults().full_after_bytes = 100;
    SetupRecord s = first_run_record();
    try {
        save_setup(m.disk, s, SetupWriter::kUtilities);
        ADD_FAILURE() << "no error";
    } catch (const DosError& e) {
        EXPECT_EQ(e.code(), DosErrorCode::kDiskFull);
    }
    EXPECT_EQ(read_host(file), old_text);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m.vant_dir()))
        names.push_back(entry.path().filename().string());
    // Nothing but the old file may be left in the directory, so a partly written file under
    // another name would fail here.
    EXPECT_EQ(names, std::vector<std::string>{"VK5-S001"});
}

// A setup file larger than any the format allows is damaged: "Invalid data", told before
// anything of it is read, so a sparse file of 8 GB costs nothing.
TEST(SetupLoad, AFileLargerThanTheFormatAllowsIsInvalidData) {
    HeadlessMachine m;
    make_sparse_file(m.vant_dir() / "VK5-S001", kEightGigabytes);
    // The outcome comes back as a wait status, so the lambda reports by number instead of by test
    // macros: 0 for the expected error, 1 for another DosError and 2 for no error.
    const int status = status_under_memory_limit([&] {
        SetupRecord s;
        try {
            load_setup(m.disk, s);
        } catch (const DosError& e) {
            return e.code() == DosErrorCode::kInvalidData && e.file() == "VK5-S001" ? 0 : 1;
        }
        return 2;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_wait_status(status);
}

}  // namespace
}  // namespace vk::test
