/*
 * Checks that a move of files broken off halfway can be finished later. plan_batch_exchange notes
 * two files while they are still in place, and complete_batch_exchange brings them to their final
 * names from wherever they were left. A MoveRecord holds such plans and the new texts of other
 * files; it is formatted into VK5-S006, and finish_interrupted_move reads it back, carries it out
 * and removes it. The tests lay out a directory by hand, run one step and compare the whole
 * directory with what is expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "framework/files/move_record.h"
#include "platform/headless.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Reads every file whole and in binary, so CR LF counts in comparisons. The map sorts by name, as
// directory order is unspecified, and a leftover passing file or record makes the comparison fail.
Files files_in(const fs::path& dir) {
    Files out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    return out;
}

// Replaces files of the same name and leaves the others, so tests can change one file of a
// prepared directory.
void put(const fs::path& dir, const Files& files) {
    for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
}

// The first text holds quotes, CR LF and lines reading END and FILE 3, which must come back as
// content and not be taken for structure. The second file is empty and must still be listed. The
// exchanges differ in their flags and include a zero value.
MoveRecord sample_record() {
    MoveRecord r;
    r.exchanges.push_back({"C:\\VANT\\B1.BAT", "C:\\VANT\\B2.BAT", "C:\\VANT\\XX.BAT", true, true,
                           0x0123456789abcdefull, 42});
    r.exchanges.push_back(
        {"E:\\VANT\\B1.BAT", "E:\\VANT\\B2.BAT", "E:\\VANT\\XX1.BAT", false, true, 0, 7});
    r.files.push_back({"VK5-S001", "\"A\"\r\nEND\r\nFILE 3\r\n\"\",\"x\"\r\n"});
    r.files.push_back({"E:\\VANT\\VK5-S002", ""});
    return r;
}

TEST(MoveRecord, ARecordReadsBackAsItWasWritten) {
    const MoveRecord r = sample_record();
    const auto back = parse_move_record(format_move_record(r));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->exchanges, r.exchanges);
    ASSERT_EQ(back->files.size(), r.files.size());
    for (std::size_t i = 0; i < r.files.size(); ++i) {
        EXPECT_EQ(back->files[i].name, r.files[i].name) << i;
        EXPECT_EQ(back->files[i].text, r.files[i].text) << i;
    }
}

TEST(MoveRecord, ARecordCutAnywhereOrChangedIsNoRecord) {
    const std::string text = format_move_record(sample_record());
    // Starts with the empty text and goes up to one character short, so even losing the last
    // character must be noticed.
    for (std::size_t n = 0; n < text.size(); ++n) {
        EXPECT_FALSE(parse_move_record(text.substr(0, n)).has_value()) << "cut at " << n;
    }
    EXPECT_FALSE(parse_move_record(text + "X").has_value()) << "something after the end";
    std::string other = text;
    // Turns a pair of flags 1 1 into 1 2. Were the pair not in the text, find would give npos and
    // replace would throw, so the check cannot pass without a change.
    other.replace(other.find("1 1"), 3, "1 2");
    EXPECT_FALSE(parse_move_record(other).has_value()) << "a flag that is no flag";
}

// The two files of an exchange wherever a stopped exchange or a stopped undoing of it can
// leave them: each ends under the other's name, and nothing stays under the passing name.
TEST(MoveRecord, AnExchangeIsCompletedFromEveryStateItCanStopIn) {
    struct Case {
        const char* what;
        Files before;
        Files after;
    };
    const std::string s = "SOURCE\r\n", d = "DESTINATION\r\n";
    const Files done = {{"B1.BAT", d}, {"B2.BAT", s}};
    // The passing name may hold either file: XX.BAT is the source's text in some states and the
    // destination's in the last undoing state. Completion therefore has to go by the text and not
    // by the name alone.
    const Case cases[] = {
        {"not begun", {{"B1.BAT", s}, {"B2.BAT", d}}, done},
        {"the source passing", {{"XX.BAT", s}, {"B2.BAT", d}}, done},
        {"the destination moved", {{"XX.BAT", s}, {"B1.BAT", d}}, done},
        {"done", done, done},
        {"undoing: the source's file passing", {{"B1.BAT", d}, {"XX.BAT", s}}, done},
        {"undoing: the source's file back", {{"B1.BAT", s}, {"XX.BAT", d}}, done},
        {"a file alone, not moved", {{"B1.BAT", s}}, {{"B2.BAT", s}}},
        {"a file alone, moved", {{"B2.BAT", s}}, {{"B2.BAT", s}}},
    };
    for (const Case& c : cases) {
        HeadlessMachine m;
        const bool alone = c.before.size() == 1;
        // The plan is made from the untouched starting state, with one file for the last two
        // cases. The directory is then emptied and laid out as the interruption left it, so the
        // plan is older than the state it is applied to.
        put(m.vant_dir(), alone ? Files{{"B1.BAT", s}} : Files{{"B1.BAT", s}, {"B2.BAT", d}});
        const auto x = plan_batch_exchange(m.disk, "B1.BAT", "B2.BAT");
        ASSERT_TRUE(x.has_value()) << c.what;
        for (const auto& e : fs::directory_iterator(m.vant_dir())) fs::remove(e.path());
        put(m.vant_dir(), c.before);
        complete_batch_exchange(m.disk, *x);
        EXPECT_EQ(files_in(m.vant_dir()), c.after) << c.what;
    }
}

// With equal texts nothing tells the two files apart, so the one under XX.BAT simply has to fill
// the free name B1.BAT.
TEST(MoveRecord, TwoFilesOfOneTextNeedOnlyBothNames) {
    HeadlessMachine m;
    put(m.vant_dir(), {{"B1.BAT", "SAME"}, {"B2.BAT", "SAME"}});
    const auto x = plan_batch_exchange(m.disk, "B1.BAT", "B2.BAT");
    ASSERT_TRUE(x.has_value());
    fs::rename(m.vant_dir() / "B1.BAT", m.vant_dir() / "XX.BAT");
    complete_batch_exchange(m.disk, *x);
    EXPECT_EQ(files_in(m.vant_dir()), (Files{{"B1.BAT", "SAME"}, {"B2.BAT", "SAME"}}));
}

TEST(MoveRecord, AFileOfAnotherTextIsLeftAlone) {
    HeadlessMachine m;
    put(m.vant_dir(), {{"B1.BAT", "ONE"}, {"B2.BAT", "TWO"}});
    const auto x = plan_batch_exchange(m.disk, "B1.BAT", "B2.BAT");
    ASSERT_TRUE(x.has_value());
    // Neither ONE nor TWO, so this text matches nothing in the plan and B2.BAT must not be moved
    // over it.
    put(m.vant_dir(), {{"B1.BAT", "EDITED SINCE"}});
    complete_batch_exchange(m.disk, *x);
    EXPECT_EQ(files_in(m.vant_dir()), (Files{{"B1.BAT", "EDITED SINCE"}, {"B2.BAT", "TWO"}}));
}

TEST(MoveRecord, TheNextStartFinishesTheMoveAndRemovesTheRecord) {
    HeadlessMachine m;
    put(m.vant_dir(), {{"B1.BAT", "ONE"}, {"B2.BAT", "TWO"}, {"VK5-S001", "old setup"}});
    MoveRecord r;
    r.exchanges.push_back(*plan_batch_exchange(m.disk, "B1.BAT", "B2.BAT"));
    r.files.push_back({"VK5-S001", "new setup"});
    put(m.vant_dir(), {{"VK5-S006", format_move_record(r)}});
    finish_interrupted_move(m.disk);
    EXPECT_EQ(files_in(m.vant_dir()),
              (Files{{"B1.BAT", "TWO"}, {"B2.BAT", "ONE"}, {"VK5-S001", "new setup"}}));
    // Masked with perms::all to compare just the nine permission bits: the rewritten file is
    // readable and writable by its owner alone.
    EXPECT_EQ(fs::status(m.vant_dir() / "VK5-S001").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(MoveRecord, ARecordThatCannotBeReadIsRemovedAndNothingElseTouched) {
    HeadlessMachine m;
    const Files others = {{"B1.BAT", "ONE"}, {"XX.BAT", "TWO"}, {"VK5-S001", "setup"}};
    put(m.vant_dir(), others);
    // Breaks off after the first name. XX.BAT is present too, but without a readable record it
    // must not be taken for a file in passing.
    put(m.vant_dir(), {{"VK5-S006", "VANTORIK SUB ACTIVITY MOVE\r\nEXCHANGE\r\nB1.BAT\r\n"}});
    finish_interrupted_move(m.disk);
    EXPECT_EQ(files_in(m.vant_dir()), others);
}

TEST(MoveRecord, AFileFarLargerThanARecordIsNoneAndIsNotRead) {
    HeadlessMachine m;
    put(m.vant_dir(), {{"B1.BAT", "ONE"}});
    {
        // The inner block closes the stream, so the heading is on disk before the file is resized.
        std::ofstream big(m.vant_dir() / "VK5-S006", std::ios::binary);
        big << "VANTORIK SUB ACTIVITY MOVE\r\n";
    }
    fs::resize_file(m.vant_dir() / "VK5-S006", std::uintmax_t{8} << 30);  // sparse
    finish_interrupted_move(m.disk);
    EXPECT_EQ(files_in(m.vant_dir()), (Files{{"B1.BAT", "ONE"}}));
}

TEST(MoveRecord, AFileThatCannotBeWrittenKeepsTheRecordForTheNextStart) {
    HeadlessMachine m;
    MoveRecord r;
    r.files.push_back({"VK5-S001", "new setup"});
    put(m.vant_dir(), {{"VK5-S001", "old"}, {"VK5-S006", format_move_record(r)}});
    // The new text has 9 characters, so the disk fills up during the write. The old text must
    // survive and the record must stay, or the second call below would have nothing to finish.
    m.disk.faults().full_after_bytes = 2;
    EXPECT_THROW(finish_interrupted_move(m.disk), DosError);
    EXPECT_EQ(files_in(m.vant_dir()).at("VK5-S001"), "old");
    EXPECT_TRUE(fs::exists(m.vant_dir() / "VK5-S006"));
    m.disk.faults() = DiskFaults{};
    finish_interrupted_move(m.disk);
    EXPECT_EQ(files_in(m.vant_dir()), (Files{{"VK5-S001", "new setup"}}));
}

}  // namespace
}  // namespace vk::test
