// Saving with ESC: the setup file written byte for byte, with the dimmer, the log of
// unidentified activity, the line feeds and the monochrome colours tidied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "options/program.h"
#include "options/tables.h"
#include "support/options_session.h"

namespace vk::test {

using namespace vk::options;
namespace {

// Puts CRLF after every line, the last one included, so that lines taken apart by crlf_lines can
// be compared with the file again. No lines give an empty string.
std::string join_crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// The colour first run with a few things a careless writer leaves: a colour wider than
// its field, a short identification, reserved options holding text.
SetupRecord untidy_setup() {
    // Option 1 is three characters for a one-column field and option 10 is five for a field of
    // fourteen. The save must cut the first and fill the second with nine blanks.
    SetupRecord r = with_options(named_colour_setup(), {{1, "7  "}, {10, "SHORT"}});
    for (int n = 17; n <= 22; ++n) r.option(n) = "X";
    return r;
}

// Describes a save as differences from the loaded file. The lines of kTidiedOnLoad change in every
// case and are not repeated here unless a case gives one of them another value.
struct SaveCase {
    std::string_view name;
    OptionValues given;
    int screen;
    std::string_view keys;  // ending in the ESC that saves
    // Lines of the file (1 = first) that differ from the file as it was loaded.
    std::vector<std::pair<int, std::string>> changed_lines;
};
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

// Lines every save changes in the untidy file: option 1 cut, option 10 filled, options
// 17 to 22 emptied.
const std::vector<std::pair<int, std::string>> kTidiedOnLoad = {
    {619, "\"7\""}, {628, "\"SHORT         \""},
    {635, "\"\""},  {636, "\"\""},
    {637, "\"\""},  {638, "\"\""},
    {639, "\"\""},  {640, "\"\""},
};

const SaveCase kSaveCases[] = {
    {"nothing_typed", {}, 1, "<esc>", {}},
    {"dimmer_05_stored_as_5", {}, 1, "<down><down><down><down><down>05<esc>", {{624, "\"5 \""}}},
    {"dimmer_0_stored_as_off", {{6, "0 "}}, 1, "<esc>", {{624, "\"N \""}}},
    {"dimmer_12_kept", {}, 1, "<down><down><down><down><down>12<esc>", {{624, "\"12\""}}},
    {"log_off_stops_unidentified_log", {{11, "Y"}}, 1, "<esc>", {{629, "\"N\""}}},
    {"log_on_keeps_unidentified_log",
     {},
     1,
     "<down><down><down><down><down><down>Y<esc>",
     {{625, "\"Y\""}, {629, "\"Y\""}}},
    {"line_feeds_07_stored_as_7",
     {},
     2,
     "<down><down>07<esc>",
     {{632, "\"7 \""}, {642, "0,0,7,0"}}},
    {"monochrome_colours",
     {},
     2,
     "<down><down><down><down>M<esc>",
     {{619, "\"0\""},
      {620, "\"7\""},
      {621, "\"15\""},
      {622, "\"7\""},
      {623, "\"0\""},
      {634, "\"M\""},
      {642, "0,1,0,0"}}},
    {"cga", {}, 2, "<down><down><down><down>C<esc>", {{634, "\"C\""}, {642, "1,0,0,0"}}},
    {"sound_level_5", {}, 2, "5<esc>", {{630, "\"5\""}, {641, "1046.5,2.275"}}},
    {"sound_off", {}, 2, "N<esc>", {{630, "\"N\""}, {641, "0,0"}}},
    {"colours_and_identification",
     {},
     1,
     "2<down>4<down>1<right>4<down><down>5<down><down><down><down><down>Jo, Smith<esc>",
     {{619, "\"2\""},
      {620, "\"4\""},
      {621, "\"14\""},
      {623, "\"5\""},
      {628, "\"JO, SMITH     \""}}},
};

class SaveOptions : public ::testing::TestWithParam<SaveCase> {};

// Builds the expected file from the loaded text and compares every byte, so a line the save should
// have left alone is checked as strictly as one it should change.
TEST_P(SaveOptions, WriteTheFileByteForByte) {
    const SaveCase& c = GetParam();
    Session s;
    SetupRecord given = with_options(untidy_setup(), c.given);
    const std::string loaded = format_setup(given, SetupWriter::kOptions);
    s.start_with_text(loaded);
    s.keys(c.keys);
    s.edit_until_saved(c.screen);

    std::vector<std::string> lines = crlf_lines(loaded);
    ASSERT_EQ(lines.size(), 643u);
    for (const auto& [n, text] : kTidiedOnLoad) lines[static_cast<std::size_t>(n - 1)] = text;
    for (const auto& [n, text] : c.changed_lines) lines[static_cast<std::size_t>(n - 1)] = text;
    const std::string saved = s.file("VK5-S001");
    EXPECT_EQ(saved, join_crlf(lines));
    // The comparison above fails with two texts of 643 lines each, so the differing lines are also
    // reported one by one.
    if (saved != join_crlf(lines)) {
        const std::vector<std::string> got = crlf_lines(saved);
        // The shorter length bounds the loop, since a faulty save may have written fewer or more
        // lines.
        for (std::size_t i = 0; i < std::min(got.size(), lines.size()); ++i) {
            if (got[i] != lines[i]) ADD_FAILURE() << "line " << i + 1 << ": " << got[i];
        }
    }
}

// The prefix makes this suite Saves/SaveOptions. That keeps it apart from the plain TESTs below
// named SaveOptions, which use another fixture class, something GoogleTest does not allow within
// one suite.
INSTANTIATE_TEST_SUITE_P(Saves, SaveOptions, ::testing::ValuesIn(kSaveCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SaveOptions, ShowTheBlinkingSavingMessageOnScreen1) {
    Session s;
    s.start(named_colour_setup());
    s.keys("<esc>");
    s.edit_until_saved(1);
    EXPECT_EQ(s.hm.screen.text_at(23, 48, 32), "     Saving VANTORIK Setup      ");
    // Five blanks follow column 48, so Saving begins at column 53 and column 55 lies inside the
    // word.
    EXPECT_TRUE(attr_blink(s.cell(23, 55).attr));
}

TEST(SaveOptions, ShowTheBlinkingSavingMessageOnScreen2) {
    Session s;
    s.start(named_colour_setup());
    s.keys("<esc>");
    s.edit_until_saved(2);
    EXPECT_EQ(s.hm.screen.text_at(13, 2, 41), "          Saving VANTORIK Setup          ");
    // Ten blanks from column 2 put the start of Saving at column 12, so column 15 is again inside
    // the word.
    EXPECT_TRUE(attr_blink(s.cell(13, 15).attr));
}

// The message stands on the terminal while the file is written, not only in the screen
// model, which the menu has painted over before the next key is read.
TEST(SaveOptions, TheSavingMessageReachesTheTerminalBeforeTheFileIsWritten) {
    Session s;
    s.write_setup(named_colour_setup());
    // 1 opens screen 1 from the menu and ESC saves. The menu then asks for another key, and the
    // exhausted script ends the program with the exception caught below.
    s.keys("1<esc>");
    try {
        run_options(s.hm.machine());
    } catch (const ScriptExhausted&) {
    }
    EXPECT_TRUE(s.hm.display.showed("Saving VANTORIK Setup"));
    EXPECT_EQ(s.hm.screen.text_at(1, 38, 7), "OPTIONS") << "back at the menu";
}

TEST(SaveOptions, RecomputeTheColoursFromTheSavedOptions) {
    Session s;
    s.start(named_colour_setup());
    // Four Downs lead from field 12 to the monitor in field 16.
    s.keys("<down><down><down><down>M<esc>");
    s.edit_until_saved(2);
    const ColorSet& c = s.s().rt.colors;
    // No colour field was touched: choosing M alone replaces all five colours, and the running
    // program has to use them at once, not only after the next load.
    EXPECT_EQ((std::array{c.c1, c.c2, c.c3, c.c4, c.c5}), (std::array{0, 7, 15, 7, 0}));
    EXPECT_EQ(c.message_fg, 0) << "over background 0: black on white";
    EXPECT_EQ(c.message_bg, 7);
    EXPECT_EQ(s.s().setup.mono_flag, 1);
}

TEST(SaveOptions, RefreshTheAlternateCopy) {
    Session s;
    const auto d = s.hm.add_drive('D');
    std::filesystem::create_directories(d / "VANT");
    // The temporary stream closes at the end of the statement, so the old content is on the disk
    // before the save. Finding 643 lines afterwards proves it was replaced.
    std::ofstream(d / "VANT" / "VK5-S001") << "old\r\n";
    SetupRecord r = named_colour_setup();
    r.alternate_copy = 1;
    r.alternate_path = "D:\\VANT\\";
    s.start(r);
    s.keys("4<esc>");
    s.edit_until_saved(1);

    // Binary mode keeps the CR of each line end, which text mode would drop on Windows.
    std::ifstream in(d / "VANT" / "VK5-S001", std::ios::binary);
    const std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> copy_lines = crlf_lines(copy);
    const std::vector<std::string> primary = crlf_lines(s.file("VK5-S001"));
    ASSERT_EQ(copy_lines.size(), 643u);
    ASSERT_EQ(primary.size(), 643u);
    EXPECT_EQ(copy_lines[618], "\"4\"");
    EXPECT_EQ(copy_lines[641], "0,0,0,2");
    EXPECT_EQ(primary[641], "0,0,0,1");
}

}  // namespace
}  // namespace vk::test
