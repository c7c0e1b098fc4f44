// Keystrokes on the two option screens and the option values, cursor and refusals they
// leave behind.
#include <gtest/gtest.h>

#include "options/tables.h"
#include "support/options_session.h"

namespace vk::test {

using namespace vk::options;
namespace {

// A case holds the options before the keys, the keys, and everything that may differ afterwards.
// An option missing from changed must still equal its value in given, so side effects have to be
// listed: turning option 7 on without identification lists both {7, "Y"} and {11, "Y"}. Values are
// compared as whole strings and need the full width of their field, so a single 2 in the
// two-column field 3 is "2 " and JOHN in field 10 carries ten blanks.
struct RuleCase {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string_view name;
    OptionValues given;  // options of the setup file, over the colour first run
    int screen;
    // Plain characters stand for themselves and <name> for a special key. A blank is a keystroke
    // too: the one ending "1<right> " is what clears the second digit.
    std::string_view keys;
    OptionValues changed;  // the options that differ afterwards
    int field;             // the field and column the cursor stands in afterwards
    // A screen column, not an offset within the field. The fields start at column 46, so 47 is the
    // second digit of a two-column field, and john typed in field 10 leaves the cursor at 46 + 4 =
    // 50.
    int col;
    // Counted per key: 1 and then 2 typed in field 9 while the log is off make two refusals.
    int refusals;  // prompt tones after the one the form starts with
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kBlank14(14, ' ');

// Screen 1 starts in field 1; each <down> moves one field on.
const RuleCase kRuleCases[] = {
    // Colours 0 to 7.
    {"colour_field1_takes_5", {}, 1, "5", {{1, "5"}}, 1, 46, 0},
    {"colour_field1_refuses_8", {}, 1, "8", {}, 1, 46, 1},
    {"colour_field1_refuses_letter", {}, 1, "a", {}, 1, 46, 1},
    {"colour_field1_takes_0", {{1, "7"}}, 1, "0", {{1, "0"}}, 1, 46, 0},
    {"colour_field5_takes_7", {}, 1, "<down><down><down><down>7", {{5, "7"}}, 5, 46, 0},
    {"colour_field2_takes_4", {}, 1, "<down>4", {{2, "4"}}, 2, 46, 0},
    {"colour_field4_takes_6", {}, 1, "<down><down><down>6", {{4, "6"}}, 4, 46, 0},
    {"colour_field5_takes_2", {}, 1, "<down><down><down><down>2", {{5, "2"}}, 5, 46, 0},
    // The code colour, 0 to 15.
    {"code_colour_one_digit_keeps_cursor", {}, 1, "<down><down>2", {{3, "2 "}}, 3, 46, 0},
    {"code_colour_0", {{3, "12"}}, 1, "<down><down>0", {{3, "0 "}}, 3, 46, 0},
    {"code_colour_10", {}, 1, "<down><down>1<right>0", {{3, "10"}}, 3, 47, 0},
    {"code_colour_15", {}, 1, "<down><down>1<right>5", {{3, "15"}}, 3, 47, 0},
    {"code_colour_16_refused", {}, 1, "<down><down>1<right>6", {}, 3, 47, 1},
    {"code_colour_blank_second_goes_back", {}, 1, "<down><down>1<right> ", {}, 3, 46, 0},
    {"code_colour_05_becomes_5", {}, 1, "<down><down>0<right>5", {{3, "5 "}}, 3, 46, 0},
    {"code_colour_99_refused", {}, 1, "<down><down>9<right>9", {{3, "9 "}}, 3, 47, 1},
    {"code_colour_letter_refused", {}, 1, "<down><down>a", {}, 3, 46, 1},
    {"code_colour_backspace_only_steps_left",
     {},
     1,
     "<down><down>1<right>2<bs>",
     {{3, "12"}},
     3,
     46,
     0},
    {"code_colour_backspace_at_first_column_refused", {}, 1, "<down><down><bs>", {}, 3, 46, 1},
    // The dimmer.
    {"dimmer_digit_moves_to_second_column",
     {},
     1,
     "<down><down><down><down><down>5",
     {{6, "5 "}},
     6,
     47,
     0},
    {"dimmer_two_digits", {}, 1, "<down><down><down><down><down>12", {{6, "12"}}, 6, 47, 0},
    {"dimmer_n_then_digit_refused",
     {{6, "5 "}},
     1,
     "<down><down><down><down><down>n7",
     {{6, "N "}},
     6,
     47,
     1},
    {"dimmer_n_then_blank",
     {{6, "5 "}},
     1,
     "<down><down><down><down><down>N ",
     {{6, "N "}},
     6,
     47,
     0},
    {"dimmer_n_refused_in_second_column",
     {},
     1,
     "<down><down><down><down><down>5N",
     {{6, "5 "}},
     6,
     47,
     1},
    {"dimmer_letter_refused", {}, 1, "<down><down><down><down><down>x", {}, 6, 46, 1},
    {"dimmer_zero_left_upwards_is_off",
     {{6, "7 "}},
     1,
     "<down><down><down><down><down>0<up>",
     {{6, "N "}},
     5,
     46,
     0},
    {"dimmer_05_left_downwards_is_5",
     {},
     1,
     "<down><down><down><down><down>05<down>",
     {{6, "5 "}},
     7,
     46,
     0},
    {"dimmer_leaving_with_enter_tidies",
     {},
     1,
     "<down><down><down><down><down>00<enter>",
     {{6, "N "}},
     7,
     46,
     0},
    // Basic activity log.
    {"basic_log_off_turns_dependants_off",
     {{7, "Y"}, {8, "1"}, {9, "1"}, {11, "Y"}},
     1,
     "<down><down><down><down><down><down>n",
     {{7, "N"}, {8, "N"}, {9, "N"}, {11, "N"}},
     7,
     46,
     0},
    {"basic_log_on_without_identification_logs_unidentified",
     {},
     1,
     "<down><down><down><down><down><down>y",
     {{7, "Y"}, {11, "Y"}},
     7,
     46,
     0},
    {"basic_log_on_with_identification_leaves_11",
     {{9, "1"}},
     1,
     "<down><down><down><down><down><down>Y",
     {{7, "Y"}},
     7,
     46,
     0},
    {"basic_log_refuses_digit", {}, 1, "<down><down><down><down><down><down>1", {}, 7, 46, 1},
    // Expanded activity log.
    {"expanded_log_turns_basic_log_on",
     {},
     1,
     "<down><down><down><down><down><down><down>2",
     {{7, "Y"}, {8, "2"}},
     8,
     46,
     0},
    {"expanded_log_1_turns_basic_log_on",
     {},
     1,
     "<down><down><down><down><down><down><down>1",
     {{7, "Y"}, {8, "1"}},
     8,
     46,
     0},
    {"expanded_log_off_keeps_basic_log",
     {{7, "Y"}, {8, "1"}},
     1,
     "<down><down><down><down><down><down><down>N",
     {{8, "N"}},
     8,
     46,
     0},
    {"expanded_log_refuses_3", {}, 1, "<down><down><down><down><down><down><down>3", {}, 8, 46, 1},
    // Activity identification.
    {"identification_refused_while_log_off",
     {},
     1,
     "<down><down><down><down><down><down><down><down>12",
     {},
     9,
     46,
     2},
    {"identification_required_stops_unidentified_log",
     {{7, "Y"}, {11, "Y"}},
     1,
     "<down><down><down><down><down><down><down><down>2",
     {{9, "2"}, {11, "N"}},
     9,
     46,
     0},
    {"identification_off_logs_unidentified",
     {{7, "Y"}, {9, "2"}},
     1,
     "<down><down><down><down><down><down><down><down>N",
     {{9, "N"}, {11, "Y"}},
     9,
     46,
     0},
    {"identification_optional_leaves_11",
     {{7, "Y"}, {11, "Y"}},
     1,
     "<down><down><down><down><down><down><down><down>1",
     {{9, "1"}},
     9,
     46,
     0},
    {"identification_off_while_log_off_leaves_11",
     {{9, "1"}},
     1,
     "<down><down><down><down><down><down><down><down>N",
     {{9, "N"}},
     9,
     46,
     0},
    // Default identification: the one free-text field.
    {"default_id_typed",
     {},
     1,
     "<down><down><down><down><down><down><down><down><down>john",
     {{10, "JOHN          "}},
     10,
     50,
     0},
    {"default_id_double_quote_refused",
     {},
     1,
     "<down><down><down><down><down><down><down><down><down>\"",
     {},
     10,
     46,
     1},
    {"default_id_insert_mode",
     {{10, "ABC           "}},
     1,
     "<down><down><down><down><down><down><down><down><down><right><ins>X",
     {{10, "AXBC          "}},
     10,
     48,
     0},
    {"default_id_end_goes_past_text",
     {{10, "ABCDEF        "}},
     1,
     "<down><down><down><down><down><down><down><down><down><end>",
     {},
     10,
     52,
     0},
    {"default_id_delete",
     {{10, "ABCDEF        "}},
     1,
     "<down><down><down><down><down><down><down><down><down><right><del>",
     {{10, "ACDEF         "}},
     10,
     47,
     0},
    {"default_id_backspace_erases_to_the_end",
     {{10, "ABCDEF        "}},
     1,
     "<down><down><down><down><down><down><down><down><down><right><right><right><bs>",
     {{10, "AB            "}},
     10,
     48,
     0},
    {"home_refused_outside_field_10", {}, 1, "<right><home>", {}, 1, 46, 2},
    {"ins_and_del_refused_outside_field_10", {}, 1, "<ins><del>", {}, 1, 46, 2},
    // Log non identified activity.
    {"unidentified_yes_refused_while_log_off",
     {},
     1,
     "<down><down><down><down><down><down><down><down><down><down>Y",
     {},
     11,
     46,
     1},
    {"unidentified_yes_refused_while_identification_required",
     {{7, "Y"}, {9, "2"}},
     1,
     "<down><down><down><down><down><down><down><down><down><down>Y",
     {},
     11,
     46,
     1},
    {"unidentified_no_refused_while_log_on_without_identification",
     {{7, "Y"}, {11, "Y"}},
     1,
     "<down><down><down><down><down><down><down><down><down><down>N",
     {},
     11,
     46,
     1},
    {"unidentified_free_with_optional_identification",
     {{7, "Y"}, {9, "1"}, {11, "N"}},
     1,
     "<down><down><down><down><down><down><down><down><down><down>YNY",
     {{11, "Y"}},
     11,
     46,
     0},
    // The ends of screen 1.
    {"up_in_first_field_refused", {}, 1, "<up>", {}, 1, 46, 1},
    {"down_in_last_field_refused",
     {},
     1,
     "<down><down><down><down><down><down><down><down><down><down><down><enter>",
     {},
     11,
     46,
     2},
    // Screen 2 starts in field 12.
    {"sound_level_5", {}, 2, "5", {{12, "5"}}, 12, 46, 0},
    {"sound_level_1", {}, 2, "1", {{12, "1"}}, 12, 46, 0},
    {"sound_refuses_0", {}, 2, "0", {}, 12, 46, 1},
    {"sound_off", {}, 2, "n", {{12, "N"}}, 12, 46, 0},
    {"sound_refuses_6", {}, 2, "6", {}, 12, 46, 1},
    {"not_used_13_refuses_everything", {}, 2, "<down>A ", {}, 13, 46, 2},
    {"line_feeds_digit", {}, 2, "<down><down>7", {{14, "7 "}}, 14, 47, 0},
    {"line_feeds_two_digits", {}, 2, "<down><down>42", {{14, "42"}}, 14, 47, 0},
    {"line_feeds_99", {}, 2, "<down><down>99", {{14, "99"}}, 14, 47, 0},
    {"line_feeds_digit_and_blank", {{14, "42"}}, 2, "<down><down>4 ", {{14, "4 "}}, 14, 47, 0},
    {"line_feeds_refuse_letter_and_leading_blank", {}, 2, "<down><down>a ", {}, 14, 46, 2},
    {"not_used_15_refuses_drive_letter", {}, 2, "<down><down><down>D", {}, 15, 46, 1},
    {"monitor_cga", {}, 2, "<down><down><down><down>c", {{16, "C"}}, 16, 46, 0},
    {"monitor_mono", {{16, "V"}}, 2, "<down><down><down><down>m", {{16, "M"}}, 16, 46, 0},
    {"monitor_ega", {{16, "V"}}, 2, "<down><down><down><down>e", {{16, "E"}}, 16, 46, 0},
    {"monitor_vga", {{16, "M"}}, 2, "<down><down><down><down>v", {{16, "V"}}, 16, 46, 0},
    {"monitor_refuses_x", {}, 2, "<down><down><down><down>x", {}, 16, 46, 1},
    {"screen2_up_in_first_field_refused", {}, 2, "<up>", {}, 12, 46, 1},
    {"screen2_down_in_last_field_refused", {}, 2, "<down><down><down><down><down>", {}, 16, 46, 1},
};

// Holds no state of its own. Each case builds its Session in the test body, so options, cursor and
// tone counts cannot carry over from one case to the next.
class OptionRules : public ::testing::TestWithParam<RuleCase> {};

// Plays one case and compares four results: the stored options, the text on the screen, the cursor
// and the number of prompt tones. Take code_colour_16_refused: option 3 starts as "1 ", two Downs
// reach field 3, 1 is taken, Right moves to column 47, and 6 would make 16, above the limit of 15.
// Option 3 therefore stays "1 ", the cursor stays at 47 and two tones are counted, the starting
// one and the refusal.
TEST_P(OptionRules, LeaveOptionsCursorAndRefusals) {
    const RuleCase& c = GetParam();
    // The case lists only what matters to it; options it does not name come from the colour first
    // run, where for example the logs and the dimmer are N.
    const SetupRecord given = with_options(named_colour_setup(), c.given);
    Session session;
    session.start(given);
    // The keys are queued first, because edit() on the next line works through what is already in
    // the script.
    session.keys(c.keys);
    session.edit(c.screen);

    // Laid over given, not over the first run, so an option the case set beforehand and does not
    // list in changed has to survive the keys.
    const SetupRecord expected = with_options(given, c.changed);
    // Runs over the options of both screens, so a key on one screen that disturbs an option of the
    // other is caught. Options are numbered from 1, hence the inclusive end.
    for (int n = 1; n <= kOptionFieldCount; ++n) {
        EXPECT_EQ(session.s().setup.option(n), expected.option(n)) << "option " << n;
    }
    // Every field of the screen shows its option, dependants included.
    const ScreenFields range = screen_fields(c.screen);
    // Both ends are included: screen 1 holds fields 1 to 11 and screen 2 fields 12 to 16. A field
    // and its option share one number, which is why f also indexes expected.
    for (int f = range.first; f <= range.last; ++f) {
        // The position table counts from 0 while fields count from 1, so field 12 is entry 11.
        const FieldPos& p = kOptionFieldPositions[static_cast<std::size_t>(f - 1)];
        // Exactly the width of the field is read back. This catches an option that was changed by
        // a rule but not redrawn, such as field 11 after the log in field 7 is switched off.
        EXPECT_EQ(session.hm.screen.text_at(p.row, p.col, p.width), expected.option(f))
            << "field " << f << " on the screen";
    }
    // Only the row is taken from the table. The column comes from the case, as the cursor may
    // stand anywhere inside a field.
    const FieldPos& at = kOptionFieldPositions[static_cast<std::size_t>(c.field - 1)];
    EXPECT_EQ(session.hm.screen.cursor_row(), at.row) << "cursor field";
    EXPECT_EQ(session.hm.screen.cursor_col(), c.col) << "cursor column";
    // The 1 is the tone the form gives on starting. A case with no refusals therefore still
    // expects one tone, and down_in_last_field_refused, where the eleventh Down and Enter both
    // fail, expects three.
    EXPECT_EQ(count_tones(session.hm.speaker.tones, level3_prompt()), 1 + c.refusals)
        << "prompt tones";
}

// A new entry in kRuleCases becomes a test of its own without further registration.
INSTANTIATE_TEST_SUITE_P(Keystrokes, OptionRules, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& p) {
                             // The generator must return a std::string, and a string_view does not
                             // convert to one implicitly.
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace vk::test
