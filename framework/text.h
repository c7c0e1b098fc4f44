#pragma once
// Fixed-width text as the screens, files and printed lines hold it: runs of blanks, text
// cut or filled to a width, blanks trimmed, text centred (capitals by platform/ascii.h). Only
// the blank (character 32) counts as blank.
#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace vk {

// n blanks; none for n below 1.
std::string blanks(int n);
// Cut to width, or filled with blanks to it.
std::string fit(std::string_view text, int width);
std::string ltrim(std::string_view text);
std::string rtrim(std::string_view text);
std::string trim(std::string_view text);
// True when text is empty or holds only blanks.
bool is_blank(std::string_view text);
// Text in a width with floor((width - length) / 2) blanks on the left, the rest on the
// right; longer text is cut to the width.
std::string centred(std::string_view text, int width);

}  // namespace vk
