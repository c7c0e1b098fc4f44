/*
 * Settles what a program answers when it is started with arguments, as text and an exit status
 * handed back to the caller; nothing is printed here.
 */
#include "framework/command_line.h"

#include "platform/host_text.h"

#ifndef VK_VERSION
#error "VK_VERSION, the project's version, comes from the build"
#endif

namespace vk {

std::string_view program_version() {
    return VK_VERSION;
}

std::optional<CommandLineAnswer> answer_command_line(std::string_view program_name,
                                                     std::span<const char* const> arguments) {
    if (arguments.empty()) return std::nullopt;
    const std::string name(program_name);
    // Both options count only as the sole argument: "--help x" falls through to the error below,
    // which then names --help itself.
    if (arguments.size() == 1) {
        const std::string_view word = arguments[0];
        if (word == "--version") {
            return CommandLineAnswer{
                0, name + " (VANTORIK for Linux) " + std::string(program_version()) + "\n", {}};
        }
        if (word == "--help") {
            return CommandLineAnswer{
                0,
                "Usage: " + name +
                    " (no arguments), a program of the VANTORIK shell; start the shell with "
                    "the vantorik command (see vantorik --help and man vantorik)\n",
                {}};
        }
    }
    // However many arguments there are, only the first is quoted, in the form shown_host_text
    // gives it.
    const std::string shown = shown_host_text(arguments[0]);
    return CommandLineAnswer{2,
                             {},
                             name + ": the program takes no arguments, not \"" + shown +
                                 "\" (--help or --version only)\n"};
}

}  // namespace vk
