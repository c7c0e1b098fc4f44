#pragma once
// The log control file VKX-L001: one code, by which the options program tells the main
// menu program that the expanded log was switched, read and written here alone.
#include <optional>
#include <string>
#include <string_view>

namespace vk {

inline constexpr std::string_view kLogControlFile = "VKX-L001";
inline constexpr int kLogControlOff = 0;           // basic logging was switched off
inline constexpr int kLogControlTotalStarted = 4;  // total system logging switched on
inline constexpr int kLogControlTotalEnded = 5;    // total system logging switched off

// A number as BASIC prints it: a blank (or the minus sign), the digits, one blank.
std::string basic_number(int n);

// The file's text for a code: the code as BASIC prints it and CR LF (" 4 \r\n").
std::string log_control_text(int code);

// The code a file's text holds: the integer alone, blanks and line ends around it passed
// over; nullopt when the text holds anything else.
std::optional<int> log_control_code(std::string_view text);

}  // namespace vk
