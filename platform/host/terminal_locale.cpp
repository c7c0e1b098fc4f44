/*
 * Sets the process's character type from the environment and accepts it only if the C library then
 * reports UTF-8; otherwise the variables are read again, just to name the locale in the exception.
 */
#include "platform/host/terminal_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <stdexcept>

#include "platform/host/environment.h"

namespace vk {

namespace {

bool is_utf8(const char* codeset) {
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The locale the environment asks for, in the order the C library reads it.
std::string named_locale() {
    // The first non-empty value wins: with LC_ALL set but empty, LC_CTYPE unset and LANG=de_DE,
    // the result is de_DE.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const auto value = environment_value(variable);
        if (value && !value->empty()) return *value;
    }
    return "C";  // nothing set: the C library's own
}

}  // namespace

std::string locale_refusal_text(std::string_view name, bool installed, std::string_view codeset) {
    std::string text = "the locale \"" + std::string(name) + "\" ";
    if (installed) {
        text += "(character set " + std::string(codeset) + ") is not UTF-8";
    } else {
        text += "is not installed on this host";
    }
    text +=
        ", and the screen needs UTF-8: set a UTF-8 locale (export LC_ALL=C.UTF-8, say; "
        "locale -a lists those there are) or start the shell with ./vantorik, which picks one";
    return text;
}

void take_utf8_locale() {
    const bool installed = std::setlocale(LC_CTYPE, "") != nullptr;
    // A failed setlocale leaves the earlier locale in force, so this codeset describes the
    // requested one only when installed is true.
    const char* codeset = nl_langinfo(CODESET);
    if (installed && is_utf8(codeset)) return;
    throw std::runtime_error(
        locale_refusal_text(named_locale(), installed, codeset != nullptr ? codeset : "?"));
}

}  // namespace vk
