#pragma once
// The BIOS data the host machine reports: a colour or a monochrome adapter.
#include <optional>
#include <string>

#include "platform/devices.h"

namespace vk {

// VANTORIK_MONITOR: "mono" gives the monochrome adapter, anything else colour.
Bios bios_from_setting(const std::optional<std::string>& setting);
Bios bios_from_environment();

}  // namespace vk
