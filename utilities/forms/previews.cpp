/*
 * Opens, updates and closes the two windows laid over the activity definition form. Opening saves
 * the full screen and raises the screen hold count; closing restores the one and lowers the other,
 * so each successful open needs exactly one close. The sub menu view keeps its position in the
 * form's marker, which the drawing helpers turn into a row. Moving a sub activity swaps the
 * entries and passwords in memory, has the files on disk follow, and swaps back if they could not.
 */
#include "utilities/forms/previews.h"

#include "framework/activities.h"
#include "framework/screen.h"
#include "framework/setup_options.h"
#include "framework/text.h"
#include "utilities/batch_files.h"
#include "utilities/forms/config_form.h"
#include "utilities/menu_list.h"
#include "utilities/message_area.h"
#include "utilities/move_files.h"

namespace vk::utilities {

namespace {

constexpr int kViewTop = 15;
constexpr int kViewMessageRow = 23;
constexpr int kViewLegendCol = 49;
constexpr std::string_view kViewMessageLine = "         Message Line         ";
constexpr std::string_view kStandBy = "           Stand By           ";

// The hold is a count, not a flag, so it can nest inside another hold. Save before drawing, or the
// window itself would end up in the saved picture.
void hold_screen(DefinitionForm& df) {
    ++df.st.screen_holds;
    save_screen(df.st.rt, 1, 1, 25, 80);
}

void release_screen(DefinitionForm& df) {
    restore_screen(df.st.rt, 1, 1, 25, 80);
    --df.st.screen_holds;
    // The restored picture dates from when the window opened, so the caps display has to be drawn
    // afresh.
    df.caps_redraw = true;
}

// The view's legend keys: in the text colours on a monochrome or CGA monitor.
std::pair<int, int> legend_colors(const DefinitionForm& df) {
    const ColorSet& c = df.st.rt.colors;
    const std::string& monitor = df.st.setup.option(kMonitor);
    if (monitor == "M" || monitor == "C") return {c.c4, c.c5};
    return {c.c1, c.c2};
}

// Does no range check: the caller must have a stored activity selected, which open_sub_view makes
// sure of.
Activity& selected(DefinitionForm& df) {
    return df.st.setup.activities[static_cast<std::size_t>(df.activity - 1)];
}

// Entry 1 is on row 17 and entry 8 on row 24. Columns 3 and 5 are left alone, so the marker's
// brackets survive when a line is redrawn.
void draw_view_line(DefinitionForm& df, int i) {
    const ColorSet& c = df.st.rt.colors;
    Console& con = df.st.rt.console;
    const int row = kViewTop + 1 + i;
    con.print_at(row, 4, std::to_string(i), c.message_fg, c.message_bg);
    con.print_at(row, 7, fit(selected(df).subs[static_cast<std::size_t>(i - 1)].name, 40),
                 c.message_fg, c.message_bg);
}

void draw_marks(DefinitionForm& df, bool on) {
    const ColorSet& c = df.st.rt.colors;
    const int row = kViewTop + 1 + df.marker;
    df.st.rt.console.print_at(row, 3, on ? "[" : " ", c.message_fg, c.message_bg);
    df.st.rt.console.print_at(row, 5, on ? "]" : " ", c.message_fg, c.message_bg);
}

// The old brackets must go before the marker changes, because draw_marks finds its row from the
// marker.
void place_marker(DefinitionForm& df, int position) {
    draw_marks(df, false);
    df.marker = position;
    draw_marks(df, true);
}

// Both texts passed here are 30 characters long, so one fully covers the other.
void view_message(DefinitionForm& df, std::string_view text, bool blink) {
    const auto [fg, bg] = legend_colors(df);
    df.st.rt.console.print_at(kViewMessageRow, kViewLegendCol, text, fg + (blink ? 16 : 0), bg);
}

// Changes memory only, not the files. The password travels with its entry, and a second call with
// the same two numbers undoes the first.
void exchange_entries(DefinitionForm& df, int a, int b) {
    Activity& act = selected(df);
    std::swap(act.subs[static_cast<std::size_t>(a - 1)], act.subs[static_cast<std::size_t>(b - 1)]);
    std::swap(df.st.passwords[static_cast<std::size_t>(password_index(df.activity, a))],
              df.st.passwords[static_cast<std::size_t>(password_index(df.activity, b))]);
    draw_view_line(df, a);
    draw_view_line(df, b);
}

}  // namespace

void open_main_preview(DefinitionForm& df) {
    Runtime& rt = df.st.rt;
    const ColorSet& c = rt.colors;
    Console& con = rt.console;
    df.preview_open = true;
    hold_screen(df);
    con.print_at(9, 2, centred("VANTORIK MAIN MENU", 78), c.c1, c.c2);
    for (int row = 10; row <= 18; ++row)
        con.print_at(row, 2, blanks(78), c.message_fg, c.message_bg);
    con.print_at(19, 2, blanks(78), c.c4, c.c5);
    // A name is shown in its field's width, however long a hand-edited setup made it.
    const int name_width = utilities_fields()[field::kMainName].width;
    for (int n = 1; n <= kMainActivities; ++n) {
        // Three columns of eight: activity 10 (J) gives column 1 and row 12, with its letter at
        // column 29 and its name at column 32.
        const int column = (n - 1) / 8;
        const int row = 11 + (n - 1) % 8;
        con.print_at(row, 3 + 26 * column, std::string(1, static_cast<char>('A' + n - 1)),
                     c.message_fg, c.message_bg);
        con.print_at(row, 6 + 26 * column, fit(main_activity_name(df.st, n), name_width),
                     c.message_fg, c.message_bg);
    }
    show_form_message(df.st, 12, false);
}

void close_main_preview(DefinitionForm& df) {
    release_screen(df);
    // Clearing comes after the restore, which brings back whatever the message area showed when
    // the preview opened.
    clear_form_message(df.st);
    df.preview_open = false;
}

bool open_sub_view(DefinitionForm& df) {
    const bool stored = df.activity >= 1 && df.activity <= kStoredActivities;
    // W and X are refused even though they have sub menus, since the view works on stored
    // activities. On refusal nothing is saved or held, so close_sub_view must not follow.
    if (!stored || df.main_code == " " || sub_menu_flag(df) != "Y") {
        show_form_message(df.st, 16, true);
        return false;
    }
    Runtime& rt = df.st.rt;
    const ColorSet& c = rt.colors;
    Console& con = rt.console;
    df.view_open = true;
    hold_screen(df);
    con.print_at(kViewTop, 1, " ", c.c4, c.c5);
    con.print_at(kViewTop, 2, blanks(34) + "SUB MENU " + df.main_code + blanks(34), c.c1, c.c2);
    con.print_at(kViewTop, 80, " ", c.c4, c.c5);
    for (int row = 16; row <= 24; ++row)
        con.print_at(row, 2, blanks(78), c.message_fg, c.message_bg);
    con.print_at(25, 2, blanks(78), c.c4, c.c5);
    const int name_width = utilities_fields()[field::kSubName].width;
    for (int i = 1; i <= 8; ++i) {
        const int row = kViewTop + 1 + i;
        const std::string& name = selected(df).subs[static_cast<std::size_t>(i - 1)].name;
        con.print_at(row, 3, " " + std::to_string(i) + "  ", c.message_fg, c.message_bg);
        con.print_at(row, 7, fit(name, name_width), c.message_fg, c.message_bg);
    }
    // The marker starts on the digit in the sub code field, so "5" marks row 21; "0", a blank or
    // an empty code starts at 1.
    const int code = df.sub_code.size() == 1 && df.sub_code[0] >= '1' && df.sub_code[0] <= '8'
                         ? df.sub_code[0] - '0'
                         : 1;
    df.marker = code;
    draw_marks(df, true);

    const auto [fg, bg] = legend_colors(df);
    con.print_at(17, kViewLegendCol, " PG\x18\x19", fg, bg);
    con.print_at(19, kViewLegendCol, "^PG\x18\x19", fg, bg);
    con.print_at(21, kViewLegendCol, "ENTER", fg, bg);
    con.print_at(kViewMessageRow, kViewLegendCol, kViewMessageLine, fg, bg);
    con.print_at(17, 55, " Activity Select [ ]", c.message_fg, c.message_bg);
    con.print_at(19, 55, " Activity Move \x18\x19", c.message_fg, c.message_bg);
    con.print_at(21, 55, " Clear Sub Menu", c.message_fg, c.message_bg);
    return true;
}

// The marker stays within 1 to 8, so the result is a single digit. The sub code field is not set
// here.
char close_sub_view(DefinitionForm& df) {
    release_screen(df);
    df.view_open = false;
    return static_cast<char>('0' + df.marker);
}

void move_marker(DefinitionForm& df, int by) {
    // Adding 8 keeps the remainder from going negative: marker 1 with -1 gives (0 - 1 + 8) % 8 + 1
    // = 8, and marker 8 with +1 gives 16 % 8 + 1 = 1.
    place_marker(df, (df.marker - 1 + by + 8) % 8 + 1);
    click(df.st.rt);
}

SubActivityMove move_sub_activity(DefinitionForm& df, int by) {
    const int source = df.marker;
    const int destination = source + by;
    // Unlike the marker, a move does not wrap: entry 8 cannot go down to 1.
    if (destination < 1 || destination > 8 || df.move_in_progress) return SubActivityMove::kRefused;
    UtilitiesState& st = df.st;
    st.passwords_must_be_written = true;
    df.move_in_progress = true;
    // Taken before the exchange, so write_move has the texts that belong to the old order.
    const std::vector<FileText> before = move_file_texts(st);
    // The marker goes along at once; its click waits until the move is known to hold.
    place_marker(df, destination);
    view_message(df, kStandBy, true);
    exchange_entries(df, source, destination);
    // Shows the new order and the stand-by message before the disk work starts.
    st.rt.machine.display.present(st.rt.machine.screen);
    const MoveOnDisk outcome = write_move(st, df.main_code[0], source, destination, before);
    if (outcome == MoveOnDisk::kUndone) {
        // The files on disk are as they were, so the entries go back to theirs.
        exchange_entries(df, source, destination);
        place_marker(df, source);
    }
    view_message(df, kViewMessageLine, false);
    df.move_in_progress = false;
    if (outcome == MoveOnDisk::kUndone) {
        error_tone(st.rt);
        return SubActivityMove::kUndone;
    }
    click(st.rt);  // the marker's
    click(st.rt);  // the move's
    return SubActivityMove::kDone;
}

}  // namespace vk::utilities
