/*
 * Reads and changes the process environment through the C library, handing values out as copies.
 */
#include "platform/host/environment.h"

#include <stdlib.h>

#include <cstdlib>

namespace vk {

std::optional<std::string> environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied at once, since a later setenv or unsetenv may invalidate the pointer.
    return std::string(value);
}

void set_environment_value(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

void remove_environment_value(const char* name) {
    ::unsetenv(name);
}

}  // namespace vk
