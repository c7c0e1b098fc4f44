#include "options/rules.h"

#include <optional>

#include "framework/screen.h"
#include "framework/setup_options.h"
#include "options/screens.h"
#include "platform/ascii.h"

namespace vk::options {

namespace {

// The two characters of a two-digit field as its value.
std::string digit_pair(char first, char second) {
    return std::string{first, second};
}

// Whether a digit may stand second in a two-digit field: before is the field's value,
// after what the digit would make of it.
using SecondDigitRule = bool (*)(const std::string& before, const std::string& after);

// Typing into a two-digit number field: at its first column a digit starts the number
// (the digit and a blank); at the second a blank, or a digit that the rule allows, ends
// it. The new value, or nothing for a refused character.
std::optional<std::string> typed_two_digits(Form& form, int field, int col, char ch,
                                            SecondDigitRule allows_second) {
    const std::string before = field_value(form, field);
    if (col == form.first_col()) {
        if (!is_digit(ch)) return std::nullopt;
        return digit_pair(ch, ' ');
    }
    const std::string after = digit_pair(before[0], ch);
    if (ch != ' ' && !(is_digit(ch) && allows_second(before, after))) return std::nullopt;
    return after;
}

// What an accepted character asks of the steps that follow it.
enum class Typed {
    kRefused,
    kPlaced,       // the field still has to be redrawn, with a click
    kPlacedDrawn,  // the free-text rule has redrawn the field and clicked already
    kInserted,     // a character put in in insert mode: nothing more follows
};

Typed placed(bool ok) {
    return ok ? Typed::kPlaced : Typed::kRefused;
}

int& colour_of_field(ColorSet& c, int field) {
    switch (field) {
        case kTitleForeground:
            return c.c1;
        case kTitleBackground:
            return c.c2;
        case kCodeForeground:
            return c.c3;
        case kTextForeground:
            return c.c4;
        default:
            return c.c5;
    }
}

void set_and_redraw(OptionsState& s, Form& form, int option, std::string_view value) {
    s.setup.option(option) = std::string(value);
    redraw_field(form, option);
}

bool type_colour(OptionsState& s, int field, char ch) {
    if (ch < '0' || ch > '7') return false;
    s.setup.option(field) = std::string(1, ch);
    colour_of_field(s.rt.colors, field) = ch - '0';
    return true;
}

// The code colour runs to 15: the second digit is taken only while the number stays in
// range, and a one-digit number is kept as digit + blank with the cursor on its digit.
bool type_code_colour(OptionsState& s, Form& form, int col, char ch) {
    const auto typed = typed_two_digits(
        form, kCodeForeground, col, ch,
        [](const std::string&, const std::string& after) { return option_number(after) <= 15; });
    if (!typed) return false;
    std::string value = *typed;
    const int number = option_number(value);
    s.rt.colors.c3 = number;
    if (number < 10) {
        value = std::to_string(number) + " ";
        form.cursor_col = form.first_col();
    }
    s.setup.option(kCodeForeground) = value;
    return true;
}

bool type_dimmer(OptionsState& s, Form& form, int col, char ch) {
    Blanker& blanker = s.rt.blanker;
    if (col == form.first_col() && ch == 'N') {
        s.setup.option(kDimmer) = "N ";
        stop_timer(s.rt);
        blanker.dimmer_minutes = 0;
        blanker.idle_seconds = 0;
        return true;
    }
    // "N" takes no second digit.
    const auto typed = typed_two_digits(
        form, kDimmer, col, ch,
        [](const std::string& before, const std::string&) { return before != "N "; });
    if (!typed) return false;
    const std::string value = *typed;
    s.setup.option(kDimmer) = value;
    start_timer(s.rt);
    blanker.dimmer_minutes = option_number(value);
    blanker.idle_seconds = 0;
    return true;
}

// Basic logging off turns the expanded log, identification and logging of unidentified
// activity off with it.
bool type_basic_log(OptionsState& s, Form& form, char ch) {
    if (ch == 'Y') {
        if (s.setup.option(kIdentification) == "N") set_and_redraw(s, form, kLogUnidentified, "Y");
    } else if (ch == 'N') {
        set_and_redraw(s, form, kExpandedLog, "N");
        set_and_redraw(s, form, kIdentification, "N");
        set_and_redraw(s, form, kLogUnidentified, "N");
    } else {
        return false;
    }
    s.setup.option(kBasicLog) = std::string(1, ch);
    return true;
}

bool type_expanded_log(OptionsState& s, Form& form, char ch) {
    if (ch == '1' || ch == '2') {
        set_and_redraw(s, form, kBasicLog, "Y");
    } else if (ch != 'N') {
        return false;
    }
    s.setup.option(kExpandedLog) = std::string(1, ch);
    return true;
}

bool type_identification(OptionsState& s, Form& form, char ch) {
    const bool basic_log = s.setup.option(kBasicLog) == "Y";
    if (ch == '1' || ch == '2') {
        if (s.setup.option(kBasicLog) == "N") return false;
        if (ch == '2' && basic_log) set_and_redraw(s, form, kLogUnidentified, "N");
    } else if (ch == 'N') {
        if (basic_log) set_and_redraw(s, form, kLogUnidentified, "Y");
    } else {
        return false;
    }
    s.setup.option(kIdentification) = std::string(1, ch);
    return true;
}

bool type_log_unidentified(OptionsState& s, char ch) {
    const std::string& basic_log = s.setup.option(kBasicLog);
    const std::string& identification = s.setup.option(kIdentification);
    if (ch == 'Y') {
        if (basic_log == "N" || identification == "2") return false;
    } else if (ch == 'N') {
        if (basic_log == "Y" && identification == "N") return false;
    } else {
        return false;
    }
    s.setup.option(kLogUnidentified) = std::string(1, ch);
    return true;
}

bool type_sound(OptionsState& s, char ch) {
    const std::optional<SoundLevel> level = sound_level(ch);
    if (!level) return false;
    s.setup.prompt_frequency = level->frequency;
    s.setup.prompt_duration = level->duration;
    s.rt.sound = PromptSound{level->frequency, level->duration, ch == 'N' ? 0 : 1};
    // The user hears the level just chosen.
    if (ch != 'N') prompt_tone(s.rt);
    s.setup.option(kSound) = std::string(1, ch);
    return true;
}

bool type_line_feeds(OptionsState& s, Form& form, int col, char ch) {
    const auto typed = typed_two_digits(
        form, kLineFeeds, col, ch, [](const std::string&, const std::string&) { return true; });
    if (!typed) return false;
    const std::string value = *typed;
    s.setup.option(kLineFeeds) = value;
    s.setup.line_feed_count = option_number(value);
    return true;
}

bool type_monitor(OptionsState& s, char ch) {
    if (ch != 'M' && ch != 'C' && ch != 'E' && ch != 'V') return false;
    s.setup.option(kMonitor) = std::string(1, ch);
    s.setup.cga_flag = ch == 'C' ? 1 : 0;
    return true;
}

Typed place_char(OptionsState& s, Form& form, int field, int col, char ch) {
    switch (field) {
        case kTitleForeground:
        case kTitleBackground:
        case kTextForeground:
        case kTextBackground:
            return placed(type_colour(s, field, ch));
        case kCodeForeground:
            return placed(type_code_colour(s, form, col, ch));
        case kDimmer:
            return placed(type_dimmer(s, form, col, ch));
        case kBasicLog:
            return placed(type_basic_log(s, form, ch));
        case kExpandedLog:
            return placed(type_expanded_log(s, form, ch));
        case kIdentification:
            return placed(type_identification(s, form, ch));
        case kDefaultIdentification: {
            // The form has refused the double quote and control characters already.
            const bool inserting = form.insert_mode;
            free_text_type(form, ch, !inserting);
            return inserting ? Typed::kInserted : Typed::kPlacedDrawn;
        }
        case kLogUnidentified:
            return placed(type_log_unidentified(s, ch));
        case kSound:
            return placed(type_sound(s, ch));
        case kLineFeeds:
            return placed(type_line_feeds(s, form, col, ch));
        case kMonitor:
            return placed(type_monitor(s, ch));
        default:
            return Typed::kRefused;  // 13 and 15 are only shown
    }
}

// After every accepted character the colours are checked; a clash is shown at once, and
// otherwise the screen takes on the colours just chosen.
void check_colours(OptionsState& s, int field) {
    s.colour_error = colours_clash(s.rt.colors);
    if (s.colour_error) {
        show_window(s, kMatchingColorsError, kMatchingColorsWindow, true);
        error_tone(s.rt);
        return;
    }
    derive_message_colors(s.rt.colors, s.setup.cga_flag);
    if (field >= kTitleForeground && field <= kTextBackground) {
        paint_screen(s, 1, field == kTextBackground ? Painting::kFull : Painting::kPartial);
    } else if (field == kMonitor) {
        paint_screen(s, 2, Painting::kPartial);
    }
}

}  // namespace

bool colours_clash(const ColorSet& c) {
    return c.c1 == c.c2 || c.c5 == c.c3 || c.c5 == c.c4;
}

bool type_option_char(OptionsState& s, Form& form, int field, int col, char ch) {
    const Typed typed = place_char(s, form, field, col, ch);
    switch (typed) {
        case Typed::kRefused:
            return false;
        case Typed::kInserted:
            return true;
        case Typed::kPlaced:
            redraw_field(form, field);
            click(s.rt);
            break;
        case Typed::kPlacedDrawn:
            break;
    }
    if ((field == kDimmer || field == kLineFeeds) && form.cursor_col == form.first_col())
        ++form.cursor_col;
    check_colours(s, field);
    return true;
}

void option_text_changed(OptionsState& s, Form& form, int field) {
    (void)form;
    const std::string& value = s.setup.option(field);
    switch (field) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            colour_of_field(s.rt.colors, field) = option_number(value);
            check_colours(s, field);
            return;
        case 6: {
            Blanker& blanker = s.rt.blanker;
            // A field left without a number dims nothing, like "N".
            if (value == "N " || trim(value).empty()) {
                stop_timer(s.rt);
                blanker.dimmer_minutes = 0;
            } else {
                start_timer(s.rt);
                blanker.dimmer_minutes = option_number(value);
            }
            blanker.idle_seconds = 0;
            return;
        }
        case 14:
            s.setup.line_feed_count = option_number(value);
            return;
        case 16:
            s.setup.cga_flag = value == "C" ? 1 : 0;
            check_colours(s, field);
            return;
        default:
            return;  // nothing is worked out from the other fields
    }
}

std::string tidy_dimmer(std::string_view value) {
    if (value == "N ") return std::string(value);
    const int minutes = option_number(value);
    if (minutes < 1) return "N ";
    if (minutes < 10) return std::to_string(minutes) + " ";
    return std::string(value);
}

std::string tidy_line_feeds(std::string_view value) {
    const int count = option_number(value);
    if (count < 10) return std::to_string(count) + " ";
    return std::string(value);
}

void leave_option_field(OptionsState& s, Form& form, int field) {
    if (field != kDimmer) return;
    s.setup.option(kDimmer) = tidy_dimmer(s.setup.option(kDimmer));
    redraw_field(form, kDimmer);
}

}  // namespace vk::options
