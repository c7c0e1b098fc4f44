// Which of a program's own keys end insert mode: the engine ends it for the keys that go on
// to the field editor; a key the program takes for itself (a refused Enter on a prompt, the
// paper keys, Shift+Tab on the code, the screen switch refused while colours clash) leaves
// it on, and only a move of the cursor ends it.
#include <gtest/gtest.h>

#include <memory>

#include "activitylog/filter_screen.h"
#include "activitylog/rates/rate_editor.h"
#include "activitylog/start.h"
#include "framework/files/rate_table.h"
#include "framework/password_prompt.h"
#include "framework/setup_options.h"
#include "mainmenu/identification.h"
#include "support/options_session.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"

namespace vk::test {
namespace {

// The forms, each with the cursor on the second column of a text field (the first of an
// empty one) in a state where the key is refused or taken by the program.
enum class Place {
    kPasswordPrompt,         // "AB" typed, a wrong password
    kIdentificationPrompt,   // required, nothing typed
    kFilterIdentification,   // usage screen, field 7, "AB" typed
    kFilterSortName,         // usage screen, field 8, "AB" typed
    kRateCode,               // row 1's code "C1", cursor on the C
    kRateFilter,             // row 1's filter "ACME", cursor on the C
    kOptionsIdentification,  // screen 1 with clashing colours, field 10, "AB" typed
};

// What the key left: the character under the cursor reversed, and insert mode, told by
// the Ins that follows it (which turns the mode the other way and shows it).
struct Seen {
    bool reversed = false;
    bool insert_after = false;
};

bool cursor_reversed(const TextScreen& screen, const ColorSet& colors) {
    return screen.cell(screen.cursor_row(), screen.cursor_col()).attr ==
           make_attr(colors.message_bg, colors.message_fg);
}

// Ins, the key, a look at the screen, Ins again and another look; the script then runs
// out while the form waits.
void ins_key_and_look(ScriptedKeyboard& keys, const TextScreen& screen, const ColorSet& colors,
                      Key k, Seen& seen) {
    keys.extended(scan::kIns)
        .press(k)
        .then([&] { seen.reversed = cursor_reversed(screen, colors); })
        .extended(scan::kIns)
        .then([&] { seen.insert_after = !cursor_reversed(screen, colors); });
}

// A form left before the script ran out has taken the key in a way no case expects.
template <class Run>
void run_until_waiting(Run run) {
    try {
        run();
        ADD_FAILURE() << "the form ended";
    } catch (const ScriptExhausted&) {
    }
}

Seen on_prompt(Place place, Key k) {
    HeadlessMachine pc;
    Runtime rt{pc.machine(), BlankPolicy::kIgnoreKey};
    apply_setup(rt, colour_setup());
    Seen seen;
    if (place == Place::kPasswordPrompt) pc.keys.type("AB").extended(scan::kLeft);
    ins_key_and_look(pc.keys, pc.screen, rt.colors, k, seen);
    run_until_waiting([&] {
        if (place == Place::kPasswordPrompt) {
            ask_password(rt, std::string(80, ' '), kSystemPasswordLabel, "SECRET");
        } else {
            mainmenu::ask_identification(rt, std::string(80, ' '), true);
        }
    });
    return seen;
}

Seen on_activity_log(Place place, Key k) {
    HeadlessMachine pc;
    SetupRecord setup = colour_setup();
    setup.option(kIdentification) = "1";
    write_setup(pc, setup);
    pc.disk.rewrite_file("VK5-S005", "\"" + rate_row("C1", "ACME", "   10.000") + "\"\r\n");
    auto st = std::make_unique<activitylog::ActivityLogState>(pc.machine());
    activitylog::start_activity_log(*st);
    Seen seen;
    const bool filter_screen =
        place == Place::kFilterIdentification || place == Place::kFilterSortName;
    if (filter_screen) {
        const int downs = place == Place::kFilterIdentification ? 5 : 6;
        for (int i = 0; i < downs; ++i) pc.keys.extended(scan::kDown);
        pc.keys.type("AB").extended(scan::kLeft);
    } else if (place == Place::kRateFilter) {
        pc.keys.press(Key::character(ascii::kTab)).extended(scan::kRight);
    }
    ins_key_and_look(pc.keys, pc.screen, st->rt.colors, k, seen);
    run_until_waiting([&] {
        if (filter_screen) {
            activitylog::run_filter_screen(*st, activitylog::FilterScreen::kUsage);
        } else {
            activitylog::edit_rate_table(*st);
        }
    });
    if (!filter_screen) {
        EXPECT_EQ(pc.screen.text_at(5, 7, 2), "C1") << "the code as loaded";
    }
    return seen;
}

Seen on_options(Key k) {
    Session s;
    s.start(named_colour_setup());
    // The text background like the code colour, then down to the default identification.
    s.keys("<down><down><down><down>1<down><down><down><down><down>AB<left>");
    Seen seen;
    ins_key_and_look(s.hm.keys, s.hm.screen, s.s().rt.colors, k, seen);
    s.edit(1);
    EXPECT_TRUE(s.s().colour_error) << "the colours clash throughout";
    return seen;
}

Seen press_on(Place place, Key k) {
    switch (place) {
        case Place::kPasswordPrompt:
        case Place::kIdentificationPrompt:
            return on_prompt(place, k);
        case Place::kOptionsIdentification:
            return on_options(k);
        default:
            return on_activity_log(place, k);
    }
}

TEST(InsertModeKeys, ProgramKeysKeepItAndEditorKeysEndIt) {
    const Key enter = Key::character(ascii::kEnter);
    const Key up = Key::extended(scan::kUp);
    const Key down = Key::extended(scan::kDown);
    const Key alt_f = Key::extended(scan::kAltF);
    const Key alt_l = Key::extended(scan::kAltL);
    const Key shift_tab = Key::extended(scan::kShiftTab);
    const Key del = Key::extended(scan::kDel);
    const Key pg_up = Key::extended(scan::kPgUp);
    const Key pg_dn = Key::extended(scan::kPgDn);
    struct Case {
        const char* name;
        Place place;
        Key k;
        bool insert_after;  // insert mode was on before the key
        bool reversed;      // the character under the cursor afterwards
    } cases[] = {
        {"password prompt: Enter on a wrong password", Place::kPasswordPrompt, enter, true, true},
        {"password prompt: Up, refused by the editor", Place::kPasswordPrompt, up, false, false},
        {"password prompt: Down, refused by the editor", Place::kPasswordPrompt, down, false,
         false},
        {"identification prompt: Enter on a missing entry", Place::kIdentificationPrompt, enter,
         true, true},
        {"identification prompt: Up, refused by the editor", Place::kIdentificationPrompt, up,
         false, false},
        {"filter screen: Alt F in the identification filter", Place::kFilterIdentification, alt_f,
         true, true},
        {"filter screen: Alt L in the identification filter", Place::kFilterIdentification, alt_l,
         true, true},
        {"filter screen: Alt F in the sort name", Place::kFilterSortName, alt_f, true, true},
        {"filter screen: Alt L in the sort name", Place::kFilterSortName, alt_l, true, true},
        {"filter screen: Up, a move", Place::kFilterSortName, up, false, false},
        {"rate editor: Shift+Tab on the code, refused", Place::kRateCode, shift_tab, true, true},
        {"rate editor: Shift+Tab on the filter, a move", Place::kRateFilter, shift_tab, false,
         false},
        {"rate editor: Del on the code, an editing key refused", Place::kRateCode, del, false,
         false},
        {"rate editor: Alt F", Place::kRateFilter, alt_f, true, true},
        {"rate editor: Alt L", Place::kRateFilter, alt_l, true, true},
        {"options screen: PgUp while the colours clash", Place::kOptionsIdentification, pg_up, true,
         true},
        {"options screen: PgDn while the colours clash", Place::kOptionsIdentification, pg_dn, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen seen = press_on(c.place, c.k);
        EXPECT_EQ(seen.insert_after, c.insert_after) << "insert mode after the key";
        EXPECT_EQ(seen.reversed, c.reversed) << "the character under the cursor reversed";
    }
}

}  // namespace
}  // namespace vk::test
