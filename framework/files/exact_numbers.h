#pragma once
// Exact decimal figures of the log, the rate table and the reports. Hours are held as
// whole thousandths of an hour, percentages as whole tenths, amounts as whole thousandths,
// so that every sum is the exact sum of the figures the reports print.
#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

using Thousandths = std::int64_t;

// value / divisor rounded half up in its magnitude, the sign kept (-0.5 gives -1); the
// divisor must not be 0.
std::int64_t divide_half_up(std::int64_t value, std::int64_t divisor);

// A value in units of 10^-scale (scale 0 to 9), rounded half up to `decimals` decimals
// (decimals <= scale) and given back in the same units.
std::int64_t round_decimals(std::int64_t value, int scale, int decimals);

// A picture form of `integer_positions` "#" before the point and `decimals` after it
// ("#####.###" is 5 and 3; "#####" is 5 and 0): the value (in units of 10^-scale) rounded
// half up to the decimals shown, right-aligned in blanks, one digit always before the
// point ("    0.000"), a "-" in front of a negative value taking a position. A value too
// wide for its form is printed whole with a "%" in front, so no digit is ever cut.
std::string picture(std::int64_t value, int scale, int integer_positions, int decimals);
// The same, added to the end of out.
void append_picture(std::string& out, std::int64_t value, int scale, int integer_positions,
                    int decimals);

// What becomes of the digits of a number text past the scale it is read to.
enum class ExtraDigits {
    kRoundHalfUp,  // the first of them rounds the last digit kept half up
    kCut,          // they are dropped
};

// The exact value of a decimal number text in units of 10^-scale (scale 0 to 9): blanks
// anywhere are passed over, then an optional sign, digits and one point; the first other
// character ends the number. "0002.250" is 2250 at scale 3, "-048.000" is -48000, "" is
// 0; "1.2345" is 1235 rounded half up, 1234 cut. A whole part too long for any figure
// stops growing at a bound, so a text of any length has a value.
std::int64_t decimal_text_value(std::string_view text, int scale,
                                ExtraDigits extra = ExtraDigits::kRoundHalfUp);

// The hours text of a span: 8 characters. A span from 0 up to 9999.999 hours is four
// integer digits with leading zeros, a point and three decimals ("0002.250"); a negative
// one is "-" followed by the last seven characters of that form ("-002.250"). Where the
// form has no room for every integer digit (a negative span of 1000 hours or more, any
// span of 10000 hours or more) the decimals give way, rounded half up: "-8759.00",
// "17520.00". No integer digit is ever lost.
struct HoursText {
    std::string text;
    Thousandths value = 0;  // the value the text shows, which every sum uses
};
// This one takes a span held in whole thousandths; a span of seconds has its own below.
HoursText hours_text_of(Thousandths hours);
// hours_text_of(hours).value without making the text.
Thousandths hours_shown(Thousandths hours);
// True for hours whose text shows them whole, with all three decimals.
bool keeps_three_decimals(Thousandths hours);

// Hours of a span of seconds rounded half up to thousandths in its magnitude: 45 seconds
// give 13 (0.0125 hours), 20 seconds 6, a minute 17.
Thousandths thousandths_of_seconds(double seconds);

// The hours text of a span of seconds. Its hours are rounded half up once, from the span
// itself, to the decimals the text shows: 10176 hours and 17 seconds (10176.0047 hours)
// are "10176.00", not the thousandths 10176.005 rounded again.
HoursText hours_text_of_seconds(double seconds);
// hours_text_of_seconds(seconds).value without making the text.
Thousandths hours_shown_of_seconds(double seconds);

}  // namespace vk
