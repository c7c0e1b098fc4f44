#include "platform/dos_names.h"

#include <algorithm>
#include <string>

#include "platform/ascii.h"

namespace vk {

namespace {

// DOS wildcards on names in their PC form, which may be long and hold several dots: "*"
// matches any run of characters, "?" one character other than the dot, or nothing at the
// end of a name part (so "FILE?.DAT" finds FILE.DAT, as the blank-padded DOS name would).
// "?" never has a choice to make, so only the latest "*" is ever retried: the match takes
// at most pattern length times name length steps, whatever the pattern.
bool wildcard_match_from(std::string_view pattern, std::string_view name) {
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t p = 0, n = 0;
    std::size_t star = kNone, star_n = 0;  // the latest "*" and where its run ends
    while (p < pattern.size() || n < name.size()) {
        if (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*') {
                star = p++;
                star_n = n;
                continue;
            }
            if (c == '?') {
                if (n < name.size() && name[n] != '.') ++n;
                ++p;
                continue;
            }
            if (n < name.size() && upper_ascii(name[n]) == upper_ascii(c)) {
                ++p;
                ++n;
                continue;
            }
        }
        // A mismatch: the latest "*" takes one more character, if there is one.
        if (star == kNone || star_n >= name.size()) return false;
        p = star + 1;
        n = ++star_n;
    }
    return true;
}

}  // namespace

bool dos_names_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    }
    return true;
}

bool is_path_separator(char c) {
    return c == '\\' || c == '/';
}

bool has_wildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// A name without an extension also matches as if it ended in a dot, so "*.*" and
// "README.*" find README.
bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (wildcard_match_from(pattern, name)) return true;
    return name.find('.') == std::string_view::npos &&
           wildcard_match_from(pattern, std::string(name) + ".");
}

// Control bytes in a name would reach the host as they are (a newline in a file name);
// DOS refuses them.
bool has_control_byte(std::string_view dos_path) {
    return std::any_of(dos_path.begin(), dos_path.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace vk
