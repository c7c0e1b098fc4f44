#pragma once
// The machine's settings come from the process environment, read only through here.
#include <optional>
#include <string>

namespace vk {

// The value of an environment variable, nullopt when it is not set.
std::optional<std::string> environment_value(const char* name);
// Sets or removes a variable that the programs of the shell hand on to each other.
void set_environment_value(const char* name, const std::string& value);
void remove_environment_value(const char* name);

}  // namespace vk
