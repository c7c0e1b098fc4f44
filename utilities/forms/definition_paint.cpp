/*
 * Draws the definition forms: labels, field values, hint lines, key legends and the message area.
 * paint_definition_form clears the screen and lays out the whole form for the current mode;
 * afterwards show_field rewrites a single value and restore_message_area puts back the resting
 * message. Positions and widths come from the shared field table, indexed by field number, and
 * colours from the runtime's colour set. Drawing reads the edited values but does not change them.
 */
#include "framework/screen.h"
#include "framework/text.h"
#include "utilities/forms/config_form.h"
#include "utilities/forms/definition_form.h"
#include "utilities/message_area.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {

// Labels of fields 1 to 8, so field f is element f - 1. Field 9 is absent because its label
// depends on the mode.
constexpr std::array<std::string_view, 8> kLabels = {"VANTORIK Name",
                                                     "Main Menu Activity Code (A - X)",
                                                     "Main Menu Activity Name",
                                                     "Sub Menu (Y or N)",
                                                     "Sub Menu Activity Code (0 - 8)",
                                                     "Sub Menu Activity Name",
                                                     "Drive:Path",
                                                     "Command or Program"};

constexpr std::string_view kEnterDrivePath = "       Enter VANTORIK DRIVE:PATH        ";
// After an edit the area is written back one character shorter, as the program always has.
constexpr std::string_view kEnterDrivePathAfterEdit = "       Enter VANTORIK DRIVE:PATH       ";

// Painted on rows 21 to 24. The lines are 35 characters long, so from column 2 they end in column
// 36, short of the key legend at column 40.
constexpr std::array<std::string_view, 4> kPasswordHints = {
    " Menu/Activity Passwords will not  ", " be utilized if System Password    ",
    " begins with * (asterisk).         ", "                                   "};
constexpr std::array<std::string_view, 5> kBatchHints = {
    " For Prompt/Multiple Commands:     ", "                                   ",
    " Depress F01 Key then ESC Key.     ", " Select Batch File Maintenance.    ",
    " See Batch File Maintenance Help.  "};

std::string label_of(const DefinitionForm& df, int f) {
    std::string_view label;
    if (f == field::kPassword) {
        label = df.configuration() ? "System Password" : "Menu/Activity Password";
    } else {
        label = kLabels[static_cast<std::size_t>(f - 1)];
    }
    // Twenty-five dots are enough for even the shortest label: "Drive:Path" gives 10 + 1 + 25 = 36
    // characters, cut to 35. With " = " added, a label fills columns 2 to 39.
    return fit(std::string(label) + " " + std::string(25, '.'), 35) + " = ";
}

void legend(Console& con, const ColorSet& c, int row, int col, std::string_view key,
            std::string_view meaning) {
    con.print_at(row, col, key, c.c1, c.c2);
    con.color(c.c4, c.c5);
    con.print(meaning);
}

}  // namespace

// The text is drawn as passed, fitted to the field's width; the value behind the field is neither
// read nor changed.
void show_field(DefinitionForm& df, int f, const std::string& text) {
    const FieldPos& p = utilities_fields()[f];
    const ColorSet& c = df.st.rt.colors;
    df.st.rt.console.print_at(p.row, p.col, fit(text, p.width), c.message_fg, c.message_bg);
}

void restore_message_area(DefinitionForm& df) {
    if (df.mode == FormMode::kFirstRun) {
        const ColorSet& c = df.st.rt.colors;
        // Adding 16 to the foreground colour makes the prompt blink.
        df.st.rt.console.print_at(kMessageRow, kMessageCol, kEnterDrivePathAfterEdit,
                                  c.message_fg + 16, c.message_bg);
    } else {
        clear_form_message(df.st);
    }
}

void paint_definition_form(DefinitionForm& df) {
    UtilitiesState& st = df.st;
    Runtime& rt = st.rt;
    Console& con = rt.console;
    const ColorSet& c = rt.colors;
    const FieldTable& fields = utilities_fields();

    con.color(c.c4, c.c5);
    con.cls();
    const std::size_t title = df.activity_definition() ? 3 : 0;
    draw_title(rt, blanks(26) + std::string(kTitles[title]) + blanks(27));
    if (df.activity_definition()) con.print_at(1, 75, "^CTRL", c.c1, c.c2);
    for (int f = 1; f <= 9; ++f) {
        const FieldPos& p = fields[f];
        con.print_at(p.row, 2, label_of(df, f), c.c4, c.c5);
        // Only the system name gets its value here. The configuration modes fill fields 2 to 8
        // further down, and field 9 stays blank, so painting puts no password on the screen.
        con.print_at(p.row, p.col, f == 1 ? fit(st.setup.system_name, 40) : blanks(p.width),
                     c.message_fg, c.message_bg);
    }
    for (int row : {3, 7, 13}) con.print_at(row, 1, "\x04", c.c4, c.c5);
    con.print_at(10, 44, " Code = 0 If No Sub Menu   ", c.c1, c.c2);
    con.print_at(11, 42, "   Code = 0 If Menu Password ", c.c1, c.c2);
    con.print_at(19, 49,
                 st.password_maintenance ? " Maintenance Enabled  " : " Maintenance Disabled ",
                 c.c1, c.c2);
    if (df.mode == FormMode::kFirstRun) {
        con.print_at(kMessageRow, kMessageCol, kEnterDrivePath, c.message_fg + 16, c.message_bg);
    } else {
        clear_form_message(st);
    }
    if (df.configuration()) {
        legend(con, c, 23, 40, "ESC", " Save Setup and Exit");
        // Element f - 2 belongs to field f, so the order must follow the field numbers: field 2
        // takes "W", field 7 the shell's drive:path.
        const std::array<std::string, 7> w1_values = {
            "W",   st.w.name, st.w.sub_menu, "1", st.w.sub_names[0], st.setup.shell_drive_path,
            "VANT"};
        for (int f = 2; f <= 8; ++f) show_field(df, f, w1_values[static_cast<std::size_t>(f - 2)]);
        for (int i = 0; i < 4; ++i)
            con.print_at(21 + i, 2, kPasswordHints[static_cast<std::size_t>(i)], c.c1, c.c2);
    } else {
        legend(con, c, 23, 40, "F05", " View Main Menu  ");
        legend(con, c, 23, 60, "F01", " Make Batch File");
        legend(con, c, 25, 40, "F06", " View Sub Menu   ");
        legend(con, c, 25, 60, "ESC", " Exit");
        for (int i = 0; i < 5; ++i)
            con.print_at(21 + i, 2, kBatchHints[static_cast<std::size_t>(i)], c.c1, c.c2);
    }
}

}  // namespace vk::utilities
