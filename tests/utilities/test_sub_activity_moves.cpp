// A sub activity move changes the batch files, the setup file and the password file, in
// the shell's directory and in the alternate one. Whatever stops the program during a
// move (a kill at any step, a full disk, a rename that fails), the next start finds
// every activity with its own batch file and its own password, in both directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "framework/files/passwords.h"
#include "framework/screen.h"
#include "support/runtime_fixture.h"
#include "support/standard_scrambler.h"
#include "support/utilities_fixture.h"
#include "utilities/program.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr Key kEsc = Key::character(27);
constexpr Key kF6 = Key::extended(scan::kF6);
constexpr Key kPgDn = Key::extended(scan::kPgDn);
constexpr Key kCtrlPgDn = Key::extended(scan::kCtrlPgDn);

// What stops a program at once, as a kill does: nothing of it runs any more.
struct Killed {};

// Each sub activity's batch file text and password; an activity missing here has none.
const std::map<std::string, std::string> kBatchOf = {{"Chess", "CHESS\r\n"}, {"Go", "GO\r\n"}};
const std::map<std::string, std::string> kPasswordOf = {
    {"Chess", "CHESSPW "}, {"Go", "GOPW    "}, {"Poker", "POKERPW "}};

struct MoveCase {
    const char* name;
    int marker;  // the sub activity moved down
};
// Chess and Go both have batch files: they exchange names. Go's file moves alone when
// Poker, which has none, takes its place.
const MoveCase kMoves[] = {{"two batch files", 1}, {"one batch file", 2}};

// A utilities program on a PC whose main menu program runs from the alternate directory
// E:\VANT, where copies of the setup and password files lie. B's sub activities are Chess,
// Go and Poker.
struct MoveMachine {
    HeadlessMachine pc;
    SetupRecord stored = colour_setup();
    std::unique_ptr<utilities::UtilitiesState> st;
    fs::path e;

    MoveMachine() {
        e = pc.add_drive('E');
        fs::create_directories(e / "VANT");
        Activity& b = stored.activities[1];
        b.name = "Games";
        b.sub_menu = "Y";
        b.subs[0] = {"Chess", "C:\\GAMES", "CHESS"};
        b.subs[1] = {"Go", "C:\\GAMES", "GO"};
        b.subs[2] = {"Poker", "C:\\CARDS", "POKER"};
        stored.option(15) = "E";
        stored.alternate_path = "E:\\VANT\\";
        stored.alternate_copy = 1;
        PasswordTable t = blank_passwords();
        for (int k = 1; k <= 3; ++k)
            t[password_index(2, k)] = kPasswordOf.at(stored.activities[1].subs[k - 1].name);
        for (const fs::path& dir : dirs()) {
            write_host_file(dir / "VK5-B000.EXE", "main");
            write_host_file(dir / "VK5-S001", "");  // the copy is refreshed, never made
            write_host_file(dir / "VK5-S002", format_password_file(t));
            write_host_file(dir / "B1.BAT", kBatchOf.at("Chess"));
            write_host_file(dir / "B2.BAT", kBatchOf.at("Go"));
        }
        write_setup(pc, stored);
        restart();
    }
    // Starts the program again on the files as they are now.
    void restart() {
        st = std::make_unique<utilities::UtilitiesState>(pc.machine());
        utilities::start_utilities(*st);
    }
    std::vector<fs::path> dirs() const { return {pc.vant_dir(), e / "VANT"}; }

    // Item 4, activity B, the sub menu view on sub activity `marker`; then the events of
    // `during` and the move down; then the view closed and the form left.
    void script_move(int marker, const std::function<void()>& during) {
        pc.keys.type("4").type("b").press(kF6);
        for (int i = 1; i < marker; ++i) pc.keys.press(kPgDn);
        pc.keys.then(during).press(kCtrlPgDn).press(kEsc).press(kEsc);
    }
    // The move of sub activity `marker`, killed at the `kill_at`th slow step on the disk.
    void script_move_killed_at(int marker, int kill_at) {
        script_move(marker, [this, kill_at] {
            pc.disk.before_slow_step([step = 0, kill_at]() mutable {
                if (++step == kill_at) throw Killed{};
            });
        });
    }
    // Runs the program; a kill or a DOS error ends it where it stands.
    void run_until_stopped() {
        try {
            run_program(pc, utilities::run_utilities);
        } catch (const Killed&) {
        } catch (const DosError&) {
        }
    }
    // The disk as the next start meets it: no faults, nothing killed.
    void heal_disk() {
        pc.disk.faults() = DiskFaults{};
        pc.disk.before_slow_step({});
    }

    // The sub activity names of B in the order a directory's setup file holds them.
    std::vector<std::string> order_in(const fs::path& dir) const {
        SetupRecord s;
        EXPECT_TRUE(parse_setup(read_host_file(dir / "VK5-S001"), s));
        std::vector<std::string> names;
        for (const SubActivity& sub : s.activities[1].subs) names.push_back(sub.name);
        return names;
    }

    // Every sub activity of B with its own batch file and password in both directories,
    // which agree; nothing else is left in them. Returns the order found.
    std::vector<std::string> expect_consistent(const std::string& why) {
        const std::vector<std::string> order = order_in(pc.vant_dir());
        EXPECT_EQ(order_in(e / "VANT"), order) << why << ": the two setup files agree";
        for (const fs::path& dir : dirs()) {
            const PasswordTable pw = parse_password_file(read_host_file(dir / "VK5-S002"));
            std::set<std::string> expected = {"VK5-B000.EXE", "VK5-S001", "VK5-S002"};
            for (int k = 1; k <= 8; ++k) {
                const std::string& name = order[static_cast<std::size_t>(k - 1)];
                const std::string bat = "B" + std::to_string(k) + ".BAT";
                const auto file = kBatchOf.find(name);
                if (file != kBatchOf.end()) {
                    expected.insert(bat);
                    EXPECT_EQ(read_host_file(dir / bat), file->second)
                        << why << ": " << dir << " " << bat << " of " << name;
                }
                const auto password = kPasswordOf.find(name);
                EXPECT_EQ(pw[static_cast<std::size_t>(password_index(2, k))],
                          password == kPasswordOf.end() ? std::string(8, ' ') : password->second)
                    << why << ": " << dir << " password of B" << k << " (" << name << ")";
            }
            std::set<std::string> found;
            for (const auto& entry : fs::directory_iterator(dir))
                found.insert(entry.path().filename().string());
            EXPECT_EQ(found, expected) << why << ": " << dir;
        }
        return order;
    }
    // A move interrupted as scripted, then the next start on a healed disk: both
    // directories must agree and nothing may be left over.
    void expect_recovered(const std::string& why) {
        run_until_stopped();
        heal_disk();
        restart();
        expect_consistent(why);
    }
    // Whether the order is the one after moving sub activity `marker` down.
    static bool moved(const std::vector<std::string>& order, int marker) {
        std::vector<std::string> after = {"Chess", "Go", "Poker", "", "", "", "", ""};
        std::swap(after[static_cast<std::size_t>(marker - 1)],
                  after[static_cast<std::size_t>(marker)]);
        return order == after;
    }
};

// How many file changes a move and the form's exit after it make, counted on a move that
// runs through.
int steps_of_a_move(int marker) {
    MoveMachine m;
    int steps = 0;
    m.script_move(marker, [&m, &steps] { m.pc.disk.before_slow_step([&steps] { ++steps; }); });
    m.run_until_stopped();
    return steps;
}

TEST(SubActivityMoves, AKillAtAnyStepOfAMoveLeavesEveryActivityWithItsOwnFiles) {
    for (const MoveCase& mc : kMoves) {
        const int steps = steps_of_a_move(mc.marker);
        ASSERT_GT(steps, 0) << mc.name;
        for (int kill_at = 1; kill_at <= steps + 1; ++kill_at) {
            MoveMachine m;
            m.script_move_killed_at(mc.marker, kill_at);
            m.expect_recovered(std::string(mc.name) + ", killed at step " +
                               std::to_string(kill_at) + " of " + std::to_string(steps));
        }
    }
}

TEST(SubActivityMoves, TheNextStartThatIsKilledTooLeavesThemForTheOneAfter) {
    const MoveCase& mc = kMoves[0];
    const int steps = steps_of_a_move(mc.marker);
    for (int kill_at = 1; kill_at <= steps; ++kill_at) {
        // Up to the first start that runs through without being killed.
        bool start_killed = true;
        for (int second_kill = 1; start_killed; ++second_kill) {
            MoveMachine m;
            m.script_move_killed_at(mc.marker, kill_at);
            m.run_until_stopped();
            m.heal_disk();
            // Only a move stopped with its record on disk leaves the next start work to do.
            if (!fs::exists(m.pc.vant_dir() / "VK5-S006")) break;
            int start_step = 0;
            m.pc.disk.before_slow_step([&start_step, second_kill] {
                if (++start_step == second_kill) throw Killed{};
            });
            start_killed = false;
            try {
                m.st = std::make_unique<utilities::UtilitiesState>(m.pc.machine());
                utilities::start_utilities(*m.st);
            } catch (const Killed&) {
                start_killed = true;
            }
            m.heal_disk();
            m.restart();
            m.expect_consistent("killed at step " + std::to_string(kill_at) +
                                ", the next start killed at its step " +
                                std::to_string(second_kill));
        }
    }
}

TEST(SubActivityMoves, AFullDiskAtAnyPointOfAMoveLeavesEveryActivityWithItsOwnFiles) {
    for (const MoveCase& mc : kMoves) {
        // The bytes a move has written when each of its file changes begins.
        constexpr std::size_t kPlenty = 1u << 30;
        std::vector<std::size_t> marks = {0};
        {
            MoveMachine m;
            m.script_move(mc.marker, [&m, &marks, kPlenty] {
                m.pc.disk.faults().full_after_bytes = kPlenty;
                m.pc.disk.before_slow_step([&m, &marks, kPlenty] {
                    marks.push_back(kPlenty - *m.pc.disk.faults().full_after_bytes);
                });
            });
            m.run_until_stopped();
        }
        std::set<std::size_t> budgets;
        for (std::size_t mark : marks) {
            for (std::size_t b : {mark, mark + 1, mark + 100}) budgets.insert(b);
            if (mark > 0) budgets.insert(mark - 1);
        }
        for (std::size_t budget : budgets) {
            MoveMachine m;
            m.script_move(mc.marker,
                          [&m, budget] { m.pc.disk.faults().full_after_bytes = budget; });
            m.expect_recovered(std::string(mc.name) + ", disk full after " +
                               std::to_string(budget) + " bytes");
        }
    }
}

TEST(SubActivityMoves, ARenameThatFailsAtAnyStepUndoesTheMove) {
    for (const MoveCase& mc : kMoves) {
        for (int failing = 1; failing <= 8; ++failing) {
            MoveMachine m;
            m.script_move(mc.marker,
                          [&m, failing] { m.pc.disk.faults().failing_rename = failing; });
            m.expect_recovered(std::string(mc.name) + ", rename " + std::to_string(failing) +
                               " failing");
        }
    }
}

TEST(SubActivityMoves, AMoveIsOnDiskAtOnceInBothDirectories) {
    for (const MoveCase& mc : kMoves) {
        MoveMachine m;
        // The view stays open: nothing but the move itself has written anything.
        m.pc.keys.type("4").type("b").press(kF6);
        for (int i = 1; i < mc.marker; ++i) m.pc.keys.press(kPgDn);
        m.pc.keys.press(kCtrlPgDn);
        m.run_until_stopped();
        m.restart();
        EXPECT_TRUE(MoveMachine::moved(m.expect_consistent(mc.name), mc.marker)) << mc.name;
    }
}

TEST(SubActivityMoves, AMoveThatHoldsSoundsTheMarkersClickAndTheMovesClick) {
    MoveMachine m;
    HeadlessMachine& pc = m.pc;
    pc.keys.type("4").type("b").press(kF6);
    std::size_t before = 0;
    pc.keys.then([&pc, &before] { before = pc.speaker.tones.size(); });
    pc.keys.press(kCtrlPgDn);
    std::size_t after = 0;
    pc.keys.then([&pc, &after] { after = pc.speaker.tones.size(); });
    m.run_until_stopped();
    const std::vector<Tone> heard(pc.speaker.tones.begin() + static_cast<long>(before),
                                  pc.speaker.tones.begin() + static_cast<long>(after));
    EXPECT_EQ(heard, (std::vector<Tone>{{37, 0.1}, {37, 0.1}}));
    EXPECT_EQ(pc.screen.text_at(18, 3, 10), "[2] Chess ");
}

TEST(SubActivityMoves, AMoveUndoneBecauseARenameFailedSoundsOneErrorToneOnly) {
    MoveMachine m;
    HeadlessMachine& pc = m.pc;
    pc.keys.type("4").type("b").press(kF6);
    std::size_t before = 0;
    pc.keys.then([&pc, &before] {
        pc.disk.faults().failing_rename = 2;
        before = pc.speaker.tones.size();
    });
    pc.keys.press(kCtrlPgDn);
    std::size_t after = 0;
    pc.keys.then([&pc, &after] { after = pc.speaker.tones.size(); });
    m.run_until_stopped();
    const std::vector<Tone> heard(pc.speaker.tones.begin() + static_cast<long>(before),
                                  pc.speaker.tones.begin() + static_cast<long>(after));
    // The error tone as this machine sounds it.
    const std::size_t end = pc.speaker.tones.size();
    error_tone(m.st->rt);
    const std::vector<Tone> error(pc.speaker.tones.begin() + static_cast<long>(end),
                                  pc.speaker.tones.end());
    EXPECT_EQ(heard, error) << "the error tone, no click and no prompt tone";
    EXPECT_EQ(pc.screen.text_at(17, 3, 10), "[1] Chess ") << "the move undone";
}

}  // namespace
}  // namespace vk::test
