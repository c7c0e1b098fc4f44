/*
 * Chooses the adapter by an exact, case-sensitive comparison, so an unset variable, an empty one
 * or "MONO" gives colour.
 */
#include "platform/host/host_bios.h"

#include "platform/host/environment.h"

namespace vk {

Bios bios_from_setting(const std::optional<std::string>& setting) {
    return setting && *setting == "mono" ? Bios::monochrome() : Bios::colour();
}

Bios bios_from_environment() {
    return bios_from_setting(environment_value("VANTORIK_MONITOR"));
}

}  // namespace vk
