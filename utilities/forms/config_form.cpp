#include "utilities/forms/config_form.h"

#include <array>

#include "framework/chain.h"
#include "framework/form.h"
#include "framework/screen.h"
#include "utilities/form_exit.h"
#include "utilities/paths.h"
#include "utilities/tables.h"

namespace vk::utilities {

namespace {

constexpr int kDrivePathField = 7;
constexpr std::string_view kEnterDrivePath = "       Enter VANTORIK DRIVE:PATH        ";
// After an edit the area is written back one character shorter, as the program always has.
constexpr std::string_view kEnterDrivePathAfterEdit = "       Enter VANTORIK DRIVE:PATH       ";

constexpr std::array<std::string_view, 9> kConfigurationLabels = {"VANTORIK Name",
                                                                  "Main Menu Activity Code (A - X)",
                                                                  "Main Menu Activity Name",
                                                                  "Sub Menu (Y or N)",
                                                                  "Sub Menu Activity Code (0 - 8)",
                                                                  "Sub Menu Activity Name",
                                                                  "Drive:Path",
                                                                  "Command or Program",
                                                                  "System Password"};

constexpr std::array<std::string_view, 4> kPasswordHints = {
    " Menu/Activity Passwords will not  ", " be utilized if System Password    ",
    " begins with * (asterisk).         ", "                                   "};

void show_area(UtilitiesState& st, std::string_view text40, bool blink) {
    const ColorSet& c = st.rt.colors;
    st.rt.console.print_at(21, 40, text40, c.message_fg + (blink ? 16 : 0), c.message_bg);
}

void show_utilities_message(UtilitiesState& st, int n, bool blink) {
    show_message(st.rt, message(n), 21, 40, 7, 40, blink);
}

class FirstRunHooks final : public FormHooks {
  public:
    explicit FirstRunHooks(UtilitiesState& st) : st_(st) {}

    bool saved = false;

    std::string& value(int field) override {
        if (field == kDrivePathField) return st_.setup.shell_drive_path;
        return scratch_;
    }
    bool upper_case(int field) override { return field != 1 && field != 3 && field != 6; }

    KeyOutcome program_key(Form& form) override {
        const Key k = form.key;
        if (k.is_char(ascii::kEsc)) {
            if (leave(form)) return KeyOutcome::kEndForm;
            return KeyOutcome::kTaken;
        }
        // Only the drive:path can be edited on a first run: no field moves.
        if (k.is_char(ascii::kEnter) || k.is_scan(scan::kUp) || k.is_scan(scan::kDown)) {
            form.key_refused = true;
            return KeyOutcome::kTaken;
        }
        const bool edit = !k.is_extended() || k.scan == scan::kDel || k.scan == scan::kIns;
        const bool was_inserting = form.insert_mode;
        edit_key(form);
        // Every edit and every change of insert mode gives the prompt back its place.
        if ((edit && !form.key_refused) || was_inserting != form.insert_mode) {
            show_area(st_, kEnterDrivePathAfterEdit, true);
        }
        return KeyOutcome::kTaken;
    }

    bool accept_char(Form& form, int field, int, char ch) override {
        if (field != kDrivePathField) return false;
        free_text_type(form, ch);
        return true;
    }

  private:
    bool leave(Form& form) {
        if (!leave_form(st_, FormKind::kFirstRun)) return false;
        if (form.insert_mode) end_insert_mode(form);
        saved = true;
        return true;
    }

    UtilitiesState& st_;
    std::string scratch_;
};

}  // namespace

const FieldTable& utilities_fields() {
    static const FieldTable table({{3, 40, 40},
                                   {5, 40, 1},
                                   {7, 40, 21},
                                   {9, 40, 1},
                                   {11, 40, 1},
                                   {13, 40, 40},
                                   {15, 40, 40},
                                   {17, 40, 40},
                                   {19, 40, 8},
                                   {4, 40, 14},
                                   {3, 40, 8},
                                   {21, 28, 52},
                                   {23, 28, 52},
                                   {3, 28, 52},
                                   {5, 5, 75},
                                   {21, 1, 80},
                                   {3, 23, 57}});
    return table;
}

void paint_configuration_form(UtilitiesState& st, bool first_run) {
    Runtime& rt = st.rt;
    Console& con = rt.console;
    const ColorSet& c = rt.colors;
    const FieldTable& fields = utilities_fields();

    con.color(c.c4, c.c5);
    con.cls();
    draw_title(rt, blanks(26) + std::string(kTitles[0]) + blanks(27));
    for (int f = 1; f <= 9; ++f) {
        const FieldPos& p = fields[f];
        const std::string label =
            fit(std::string(kConfigurationLabels[static_cast<std::size_t>(f - 1)]) + " " +
                    std::string(25, '.'),
                35);
        con.print_at(p.row, 2, label + " = ", c.c4, c.c5);
        con.print_at(p.row, p.col, f == 1 ? fit(st.setup.system_name, 40) : blanks(p.width),
                     c.message_fg, c.message_bg);
    }
    for (int row : {3, 7, 13}) con.print_at(row, 1, "\x04", c.c4, c.c5);
    con.print_at(10, 44, " Code = 0 If No Sub Menu   ", c.c1, c.c2);
    con.print_at(11, 42, "   Code = 0 If Menu Password ", c.c1, c.c2);
    con.print_at(19, 49,
                 st.password_maintenance ? " Maintenance Enabled  " : " Maintenance Disabled ",
                 c.c1, c.c2);
    if (first_run) {
        show_area(st, kEnterDrivePath, true);
    } else {
        show_utilities_message(st, 0, false);
    }
    con.print_at(23, 40, "ESC", c.c1, c.c2);
    con.print_at(23, 43, " Save Setup and Exit", c.c4, c.c5);
    const std::array<std::string, 7> w1_values = {
        "W", st.w.name, st.w.sub_menu, "1", st.w.sub_names[0], st.setup.shell_drive_path, "VANT"};
    for (int f = 2; f <= 8; ++f) {
        const FieldPos& p = fields[f];
        con.print_at(p.row, p.col, fit(w1_values[static_cast<std::size_t>(f - 2)], p.width),
                     c.message_fg, c.message_bg);
    }
    for (int i = 0; i < 4; ++i) {
        con.print_at(21 + i, 2, kPasswordHints[static_cast<std::size_t>(i)], c.c1, c.c2);
    }
}

void run_first_run_configuration(UtilitiesState& st) {
    st.function = 1;
    paint_configuration_form(st, true);
    FirstRunHooks hooks(st);
    Form form(st.rt, utilities_fields(), hooks, kDrivePathField, kDrivePathField);
    form.current_field = kDrivePathField;
    run_form(form);
    st.function = 0;
    st.password_maintenance = false;
}

}  // namespace vk::utilities
