/*
 * Paints the batch file editor at fixed screen positions. draw_editor_screen lays out an empty
 * frame, and draw_page_lines or draw_line then put buffer text into it, so text must be drawn
 * again after the frame. No function here remembers the current page; the caller passes it each
 * time.
 */
#include "utilities/editor/editor_screen.h"

#include "framework/screen.h"
#include "utilities/editor/editor_tables.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {

// Line and page numbers are 1 to 60.
std::string two_digits(int n) {
    // The leading zero is kept: 7 gives "07" and 60 gives "60". From 100 on the hundreds digit
    // would be lost.
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

template <std::size_t N>
void draw_legend_row(Runtime& rt, int row, const std::array<LegendItem, N>& items) {
    const ColorSet& c = rt.colors;
    rt.console.locate(row, 5);
    for (const LegendItem& item : items) {
        rt.console.color(c.c1, c.c2);
        rt.console.print(item.key);
        rt.console.color(c.c4, c.c5);
        rt.console.print(item.meaning);
    }
}

}  // namespace

void draw_editor_screen(Runtime& rt, EditorDraw what) {
    Console& con = rt.console;
    const ColorSet& c = rt.colors;
    if (what == EditorDraw::kFull) {
        con.color(c.c4, c.c5);
        con.cls();
    }
    // Both modes put the page number back to 01. draw_page_number later overwrites only columns 78
    // and 79, so its digits line up when kTitles[4] has 27 characters: 5 + 21 + 27 + 19 = 72,
    // which starts "PAGE" at column 73 and "01" at 78.
    con.print_at(1, 1,
                 std::string(kEditorTitleStart) + blanks(21) + std::string(kTitles[4]) +
                     blanks(19) + "PAGE 01 ",
                 c.c1, c.c2);
    con.print_at(3, 2, kFileNameLabel, c.c4, c.c5);
    con.print_at(3, 28, blanks(kFileNameWidth), c.message_fg, c.message_bg);
    for (int i = 1; i <= kPageLines; ++i) {
        con.print_at(i + 4, 2, two_digits(i) + " ", c.c4, c.c5);
        con.print_at(i + 4, 5, blanks(kEditorLineWidth), c.message_fg, c.message_bg);
    }
    if (what == EditorDraw::kFull) {
        clear_editor_message(rt);
        draw_legend_row(rt, 21, kLegendRow21);
        draw_legend_row(rt, 23, kLegendRow23);
        draw_legend_row(rt, 25, kLegendRow25);
    }
}

void draw_page_number(Runtime& rt, int page) {
    rt.console.print_at(1, 78, two_digits(page), rt.colors.c1, rt.colors.c2);
}

void draw_line(Runtime& rt, const EditorBuffer& b, int page, int n) {
    const int i = n - kPageLines * (page - 1);
    if (i < 1 || i > kPageLines) return;
    rt.console.print_at(i + 4, 5, b.line(n), rt.colors.message_fg, rt.colors.message_bg);
}

void draw_page_lines(Runtime& rt, const EditorBuffer& b, int page) {
    const ColorSet& c = rt.colors;
    for (int i = 1; i <= kPageLines; ++i) {
        const int n = kPageLines * (page - 1) + i;
        rt.console.print_at(i + 4, 2, two_digits(n) + " ", c.c4, c.c5);
        draw_line(rt, b, page, n);
    }
}

void show_editor_text(Runtime& rt, std::string_view text39, bool blink) {
    rt.console.print_at(kEditorMessageRow, kEditorMessageCol, fit(text39, kEditorMessageWidth),
                        rt.colors.message_fg + (blink ? 16 : 0), rt.colors.message_bg);
}

void show_editor_message(Runtime& rt, int n, bool blink) {
    // The longer phrases stand one character further left in the 39 columns.
    const int first = (n == 1 || n == 4) ? 7 : 8;
    show_message(rt, message(n), {kEditorMessageRow, kEditorMessageCol, first, kEditorMessageWidth},
                 blink);
}

void clear_editor_message(Runtime& rt) {
    show_editor_message(rt, 0, false);
}

}  // namespace vk::utilities
