/*
 * Draws the rate editor's screen: titles, key legends, the rules box, one page of the table and
 * the message line. The whole screen is drawn through draw_rate_screen, while the editor redraws a
 * page or a single row after smaller changes. Table rows and pages count from 1, and
 * rate_screen_row and rate_page turn a table row into its place on the screen, which the editor
 * also uses to set its fields.
 */
#include "activitylog/rates/rate_screen.h"

#include "framework/screen.h"
#include "framework/text.h"

namespace vk::activitylog {

namespace {

constexpr std::string_view kTitle = "         BILLING RATE TABLE         ";
constexpr std::string_view kEndOfTable = "          *** End of Table ***          ";
constexpr int kMessageRow = 3;
constexpr int kMessageCol = 40;

// The text is printed straight after the key, so the keys are padded to five characters to line
// the texts up at columns 45 and 65.
struct Legend {
    int row;
    int col;
    std::string_view key;
    std::string_view text;
};
// Characters 24, 25 and 27 are the arrows up, down and left.
constexpr Legend kLegends[] = {
    {5, 40, "ALT I", " Rate Insert"},
    {7, 40, "ALT D", " Rate Delete"},
    {9, 40, "ENTER", " Rate Next"},
    {11, 40, "^PG\x18\x19", " Rate Move \x18\x19"},
    {13, 40, " PG\x18\x19", " Page \x18\x19"},
    {5, 60, "\x1BTAB ", " Field Prior"},
    {7, 60, " TAB ", " Field Next"},
    {9, 60, "ALT P", " Print Table"},
    {11, 60, "ALT F", " Form Feed"},
    {13, 60, " ESC ", " Exit"},
};

// The rules box: headings in the title colours, the lines under them in the monitor's
// colours for text.
struct RuleLine {
    int row;
    bool heading;
    std::string_view text;
};
// Each text is padded to 40 characters, so that its colours fill columns 40 to 79.
constexpr RuleLine kRules[] = {
    {15, true, " ISF = Y (ID RPT)                       "},
    {16, false, " Billing rate equals matching Filter    "},
    {17, false, " else Wildcard Filter.                  "},
    {18, false, " ************** = Wildcard Filter       "},
    {19, true, " ISF = N (ID RPT)  ISF = Y/N (NAME RPT) "},
    {20, false, " Billing rate equals matching MM/SM     "},
    {21, false, " Rate else Wildcard Rate.               "},
    {22, false, " Y0 = Other Activity - Non Menu         "},
    {23, false, " Z0 = ** VANTORIK **                    "},
    {24, false, " ** = Wildcard Rate                     "},
};

// A CGA or a monochrome monitor shows the ruler and the rules in the text colours.
bool plain_monitor(const ActivityLogState& st) {
    return st.setup.cga_flag == 1 || st.setup.mono_flag == 1;
}

// Holds for 0 to 99 only: 7 gives "07", while 100 would give a character past "9".
std::string two_digits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

std::string three_digits(int n) {
    return std::string(1, static_cast<char>('0' + n / 100)) + two_digits(n % 100);
}

}  // namespace

int rate_screen_row(int table_row) {
    // Row kRatesPerPage is the last line of page 1; row kRatesPerPage + 1 returns to the first
    // line, on page 2.
    return kFirstRateScreenRow + (table_row - 1) % kRatesPerPage;
}

int rate_page(int table_row) {
    return (table_row - 1) / kRatesPerPage + 1;
}

void draw_rate_row(ActivityLogState& st, int table_row) {
    Console& con = st.rt.console;
    const ColorSet& c = st.rt.colors;
    const int row = rate_screen_row(table_row);
    con.print_at(row, 2, three_digits(table_row), c.c4, c.c5);
    // Starting at column 6 puts the code at column 7, where the editor's code field lies; moving
    // one means moving the other.
    con.print_at(row, 6,
                 fit(st.rates.rows[static_cast<std::size_t>(table_row - 1)],
                     static_cast<int>(kRateRowWidth)),
                 c.message_fg, c.message_bg);
}

void draw_rate_page(ActivityLogState& st, int page) {
    const ColorSet& c = st.rt.colors;
    st.rt.console.print_at(1, 78, two_digits(page), c.c1, c.c2);
    const int first = (page - 1) * kRatesPerPage + 1;
    // Every row of the page is read from the table without a check, so page must lie between 1 and
    // kRatePages.
    for (int r = first; r < first + kRatesPerPage; ++r) draw_rate_row(st, r);
}

void draw_rate_screen(ActivityLogState& st, int page) {
    Console& con = st.rt.console;
    const ColorSet& c = st.rt.colors;
    con.color(c.c4, c.c5);
    con.cls();
    draw_title(st.rt, " ^CTRL" + blanks(16) + std::string(kTitle) + blanks(22));
    // The digits 01 stand at columns 78 and 79, where draw_rate_page below writes the page
    // actually asked for.
    con.print_at(1, 73, "PAGE 01", c.c1, c.c2);
    con.print_at(3, 7, "MS", c.c4, c.c5);
    con.print_at(4, 7, "MM                    Rate/Hour", c.c4, c.c5);
    con.print_at(3, 12, " Rate  Filter ", c.c1, c.c2);
    const bool plain = plain_monitor(st);
    // The line printed at column 7 has blanks here, so the ruler must come after it or be wiped
    // out.
    con.print_at(4, 12, "12345678901234", plain ? c.c4 : c.c1, plain ? c.c5 : c.c2);
    for (const Legend& l : kLegends) {
        con.print_at(l.row, l.col, l.key, c.c1, c.c2);
        con.print_at(l.row, l.col + static_cast<int>(l.key.size()), l.text, c.c4, c.c5);
    }
    for (const RuleLine& r : kRules) {
        // Tested before the monitor, so headings keep the title colours on a plain monitor too.
        if (r.heading) {
            con.print_at(r.row, 40, r.text, c.c1, c.c2);
        } else if (plain) {
            con.print_at(r.row, 40, r.text, c.c4, c.c5);
        } else {
            con.print_at(r.row, 40, r.text, c.message_fg, c.message_bg);
        }
    }
    draw_rate_page(st, page);
    // This puts the standing message back, so an error has to be shown after the redraw, as the
    // editor does when printing fails.
    show_rate_message(st, kMessageLine, false);
}

void show_rate_message(ActivityLogState& st, std::string_view text52, bool blink) {
    // Of the 52 characters, the 40 from the seventh on are shown, which fit between column 40 and
    // column 79.
    show_message(st.rt, text52, {.row = kMessageRow, .col = kMessageCol, .first = 7, .count = 40},
                 blink);
}

void show_end_of_table(ActivityLogState& st) {
    // Six blanks on each side bring the 40-character text to 52, so the part shown is exactly the
    // text.
    show_message(st.rt, "      " + std::string(kEndOfTable) + "      ",
                 {.row = kMessageRow, .col = kMessageCol, .first = 7, .count = 40}, true);
}

}  // namespace vk::activitylog
