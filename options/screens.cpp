/*
 * Paints the option screens by walking the constant tables of positions and texts, taking the
 * values and the current colours from the shared state at each call. Fields go down first, then
 * the notes, the message window and the key legend, all placed by row and column. Nothing here
 * changes an option, so a screen can be painted again at any time.
 */
#include "options/screens.h"

#include <string>

#include "framework/screen.h"
#include "framework/setup_options.h"

namespace vk::options {

namespace {

// Cutting after the periods are added lines up the equals signs whatever the label's length. "Not
// Used" gives 8 + 1 + 35 = 44 characters, cut to 41, so 32 periods stay; with " = " the line is 44
// wide and, printed from column 2, ends just before the value at column 46.
std::string label_line(int field) {
    std::string label(kOptionLabels[static_cast<std::size_t>(field - 1)]);
    label += ' ';
    label += std::string(kLeaderPeriods, '.');
    return fit(label, kLabelWidth) + std::string(kLabelEquals);
}

void paint_fields(OptionsState& s, int screen) {
    Console& con = s.rt.console;
    const ColorSet& c = s.rt.colors;
    const ScreenFields range = screen_fields(screen);
    for (int field = range.first; field <= range.last; ++field) {
        const FieldPos& pos = s.fields[field];
        con.print_at(pos.row, 2, label_line(field), c.c4, c.c5);
        // Must follow the label, because it fills the gap of blanks the label leaves at columns 11
        // to 14.
        if (field == kCodeForeground)
            con.print_at(kCodeWordRow, kCodeWordCol, kCodeWord, c.c3, c.c5);
        con.print_at(pos.row, pos.col, fit(s.setup.option(field), pos.width), c.message_fg,
                     c.message_bg);
    }
}

// Three characters either way: 5 becomes " 5 " and 12 becomes " 12".
std::string sample_text(int n) {
    return n < 10 ? " " + std::to_string(n) + " " : " " + std::to_string(n);
}

void paint_samples(OptionsState& s) {
    Console& con = s.rt.console;
    for (const SampleRow& sample_row : kSampleRows) {
        for (std::size_t i = 0; i < kSampleColumns.size(); ++i) {
            const int n = sample_row.first_number + static_cast<int>(i);
            int fg = 0;
            int bg = 0;
            if (sample_row.style == SampleStyle::kForeground) {
                // Black on black could not be seen: colour 0 is shown on white.
                fg = n;
                bg = n == 0 ? 7 : 0;
            } else {
                fg = n == 0 ? 7 : 0;
                bg = n;
            }
            con.print_at(sample_row.row, kSampleColumns[i], sample_text(n), fg, bg);
        }
    }
}

template <std::size_t N>
void paint_notes(OptionsState& s, const std::array<PlacedText, N>& notes) {
    for (const PlacedText& note : notes) {
        s.rt.console.print_at(note.row, note.col, note.text, s.rt.colors.c1, s.rt.colors.c2);
    }
}

void paint_legend(OptionsState& s, int row) {
    Console& con = s.rt.console;
    const ColorSet& c = s.rt.colors;
    con.print_at(row, kScreenLegendCol, kPageKeys, c.c1, c.c2);
    // Only the first text has a position; the others continue where the one before ended, so the
    // order of the prints is the layout.
    con.color(c.c4, c.c5);
    con.print(kPageMeaning);
    con.color(c.c1, c.c2);
    con.print(kEscKey);
    con.color(c.c4, c.c5);
    con.print(kEscMeaning);
}

}  // namespace

void show_window(OptionsState& s, std::string_view text52, const MessageWindow& window,
                 bool blink) {
    show_message(s.rt, text52, window, blink);
}

void paint_screen(OptionsState& s, int screen, Painting painting) {
    Console& con = s.rt.console;
    const ColorSet& c = s.rt.colors;
    if (painting == Painting::kFull) {
        con.color(c.c4, c.c5);
        con.cls();
        draw_title(s.rt, kScreenTitles[static_cast<std::size_t>(screen - 1)]);
    }
    paint_fields(s, screen);
    if (screen == 1) {
        // The samples have fixed colours of their own, so a partial painting can leave them
        // standing.
        if (painting == Painting::kFull) paint_samples(s);
        paint_notes(s, kScreen1Notes);
        con.print_at(kColumnRuler.row, kColumnRuler.col, kColumnRuler.text, c.c4, c.c5);
        // This replaces whatever message stood in the window; one that should stay visible has to
        // be shown after the painting.
        show_window(s, kMessageLineText, kScreen1MessageWindow, false);
    } else {
        paint_notes(s, kScreen2Notes);
        show_window(s, kMessageLineText, kScreen2MessageWindow, false);
    }
    paint_legend(s, kScreenLegendRows[static_cast<std::size_t>(screen - 1)]);
}

}  // namespace vk::options
