/*
 * Builds the closing error line as text, leaving the printing to the caller.
 */
#include "framework/error_report.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/dos_error.h"

namespace vk {

namespace {
constexpr std::string_view kCut = "...";

// The mark's length comes off the limit, so the text with kCut added is exactly `most` long: at
// 80, an 81-character name keeps 77.
std::string_view cut(std::string_view text, std::size_t most, bool& was_cut) {
    was_cut = text.size() > most;
    return was_cut ? text.substr(0, most - kCut.size()) : text;
}
}  // namespace

std::string shown_name(std::string_view cp437) {
    bool was_cut = false;
    // Cut while a character is still one byte; cutting the UTF-8 could split one.
    std::string out = cp437_to_utf8(cut(cp437, kMaxNameChars, was_cut));
    if (was_cut) out += kCut;
    return out;
}

std::string error_report(std::string_view program, const std::exception& error) {
    std::string line = shown_host_text(program) + ": ";
    if (const auto* dos = dynamic_cast<const DosError*>(&error)) {
        line += dos_error_text(dos->code());
        if (!dos->file().empty()) line += " in " + shown_name(dos->file());
        if (dos->line() > 0) line += ", line " + std::to_string(dos->line());
    } else {
        line += shown_host_text(error.what());
    }
    line += '\n';
    return line;
}

}  // namespace vk
