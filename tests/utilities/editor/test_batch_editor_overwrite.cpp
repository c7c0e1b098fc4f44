// File Save never replaces a file the buffer did not come from without asking: a file the
// editor could not load, or any other existing file under the name typed.
#include <gtest/gtest.h>

#include <functional>

#include "tests/utilities/editor/editor_session.h"

namespace vk::test {
namespace {

// Both texts are 39 characters, the full message area from column 41 to 79, so a test for equality
// also catches remains of a former message.
const std::string kOverwrite = "  Overwrite Existing File (Y or N) ?   ";
const std::string kMessageLine = "             Message Line              ";

// 61 lines are one more than the buffer holds, so the load fails but the name stays in its field.
// F3 then meets an existing file that the buffer did not come from.
TEST(BatchEditorOverwrite, SaveRightAfterAFileTooLargeAsksAndNoKeepsTheFile) {
    EditorSession s;
    const std::string big = numbered_lines(61);
    s.write("BIG.BAT", big);
    s.load("BIG.BAT").keys({ext(scan::kF3)});
    s.run();
    EXPECT_EQ(s.message(), kOverwrite);
    EXPECT_TRUE(s.message_blinks());
    EXPECT_EQ(s.read("BIG.BAT"), big);

    for (const Key& no : {Key::character('N'), Key::character('n'), kEscKey}) {
        EditorSession t;
        t.write("BIG.BAT", big);
        t.load("BIG.BAT").keys({ext(scan::kF3), no});
        t.run();
        EXPECT_EQ(t.read("BIG.BAT"), big) << no.ch;
        EXPECT_EQ(t.message(), kMessageLine) << no.ch;
    }
}

TEST(BatchEditorOverwrite, WhenSaveAsksAndWhenNot) {
    struct Script {
        const char* what;
        // Only queues the script; the keys are pressed by the run() in the loop below.
        std::function<void(EditorSession&)> keys;
        bool asks;
    };
    const Script scripts[] = {
        {"the file just loaded",
         [](EditorSession& s) { s.load("OLD.BAT").type("NEW").keys({ext(scan::kF3)}); }, false},
        {"a file not there yet",
         [](EditorSession& s) { s.type("NONE.BAT").keys({ext(scan::kF3)}); }, false},
        {"the file saved a moment ago",
         [](EditorSession& s) {
             s.type("NONE.BAT").keys({ext(scan::kF3), kEnterKey}).type("X").keys({ext(scan::kF3)});
         },
         false},
        {"an existing file never loaded",
         [](EditorSession& s) { s.type("OLD.BAT").keys({ext(scan::kF3)}); }, true},
        {"another file than the one loaded",
         [](EditorSession& s) {
             s.load("OLD.BAT").keys({ext(scan::kCtrlHome)}).type("TWO.BAT").keys({ext(scan::kF3)});
         },
         true},
        {"the loaded file under another spelling",
         [](EditorSession& s) {
             // The file a buffer came from is recognised without regard to upper and lower case.
             s.load("OLD.BAT").keys({ext(scan::kCtrlHome)}).type("old.bat").keys({ext(scan::kF3)});
         },
         false},
        {"the loaded file after a failed load of another",
         [](EditorSession& s) {
             // BIG.BAT is too large to load, and the buffer must still count as coming from
             // OLD.BAT.
             s.load("OLD.BAT").keys({ext(scan::kCtrlHome)}).type("BIG.BAT").keys({ext(scan::kF2)});
             s.keys({ext(scan::kCtrlHome)}).type("OLD.BAT").keys({ext(scan::kF3)});
         },
         false},
        {"a file deleted and made again by hand",
         [](EditorSession& s) {
             s.load("OLD.BAT").keys({ext(scan::kF4), Key::character('Y')});
             // then() puts a step between the keys, so the file comes back after the delete and
             // before the save. The reference to s holds because the session outlives its run.
             s.pc.keys.then([&s] { s.write("OLD.BAT", "AGAIN\r\n"); });
             s.type("OLD.BAT").keys({ext(scan::kF3)});
         },
         true},
    };
    for (const Script& sc : scripts) {
        EditorSession s;
        // These three files exist in each session, so NONE.BAT is the one name in the scripts that
        // is not on disk.
        s.write("OLD.BAT", "OLD\r\n");
        s.write("TWO.BAT", "TWO\r\n");
        s.write("BIG.BAT", numbered_lines(61));
        sc.keys(s);
        s.run();
        EXPECT_EQ(s.message() == kOverwrite, sc.asks) << sc.what << ": " << s.message();
    }
}

TEST(BatchEditorOverwrite, YesSavesAndAnotherKeyAsksAgain) {
    EditorSession s;
    s.write("OLD.BAT", "OLD\r\n");
    s.type("OLD.BAT").keys({kEnterKey}).type("NEW");
    // Q and F2 are no answer: each brings the question back, and F2 does not load the file
    // meanwhile.
    s.keys({ext(scan::kF3), Key::character('Q'), ext(scan::kF2), Key::character('y')});
    s.run();
    EXPECT_EQ(s.read("OLD.BAT"), "NEW\r\n");
    EXPECT_EQ(s.message(), kMessageLine);
    // Menu, editor entry, and the question three times.
    EXPECT_EQ(s.prompt_tones(), 5);
}

}  // namespace
}  // namespace vk::test
