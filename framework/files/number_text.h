#pragma once
// Numbers as the activity log program's texts hold them: the value of a digit text and
// the decimal text of a double-precision value, both in the forms the log and work files
// have always used, so that hours and dates come out to the same characters.
#include <string>
#include <string_view>

namespace vk {

// A number text as the programs read one: blanks anywhere are passed over, then an
// optional sign, digits and one decimal point; the first other character ends the number.
struct NumberText {
    char sign = 0;       // '-' or '+' where the text has one, else 0
    std::string digits;  // the digits and the point as read: "1 2.5x" gives "12.5"
};
NumberText read_number_text(std::string_view text);

// The value of a number text; a text with no digits is 0. So " 9" is 9, "1 2" is 12,
// "09:" is 9 and "-048.000" is -48.
double text_value(std::string_view text);

// The whole number an unsigned number text shows, its decimals left out: "5 " is 5, "1.9"
// is 1; a text with a sign, or with no digit before the point, is 0. It stops growing
// once past a million, far beyond any option.
int whole_number_value(std::string_view text);

// The decimal text of a double-precision value: a leading blank for a positive value or
// "-" for a negative one, then at most 16 significant digits with trailing zeros and a
// trailing point dropped, and no zero before the point of a value below 1
// (10001.0005 gives " 10001.0005", 10001 gives " 10001", 0.5 gives " .5"). Values of
// 10^16 and more are written with a "D" exponent.
std::string double_text(double value);

}  // namespace vk
