#pragma once
// DOS names in their PC form (code page 437): letters compared without regard to case,
// path separators, DOS wildcards and the control bytes DOS refuses in a name.
#include <string_view>

namespace vk {

bool dos_names_equal(std::string_view a, std::string_view b);
// A backslash or a slash.
bool is_path_separator(char c);
bool has_wildcard(std::string_view name);
// DOS wildcards on names in their PC form, which may be long and hold several dots: "*"
// matches any run of characters, "?" one character other than the dot, or nothing at the
// end of a name part (so "FILE?.DAT" finds FILE.DAT, as the blank-padded DOS name would).
// A name without an extension also matches as if it ended in a dot, so "*.*" and
// "README.*" find README. The match takes at most pattern length times name length steps.
bool wildcard_match(std::string_view pattern, std::string_view name);
// Control bytes in a name would reach the host as they are (a newline in a file name);
// DOS refuses them.
bool has_control_byte(std::string_view dos_path);

}  // namespace vk
