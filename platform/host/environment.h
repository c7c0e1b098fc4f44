#pragma once
// The machine's settings come from the process environment, read only through here.
#include <optional>
#include <string>

namespace vk {

// The value of an environment variable, nullopt when it is not set.
std::optional<std::string> environment_value(const char* name);

}  // namespace vk
