#include "framework/startup.h"

namespace vk {

bool start_with_setup(Runtime& rt, SetupRecord& setup) {
    rt.f10_armed = true;
    const bool loaded = load_setup(rt.machine.disk, setup);
    apply_setup(rt, setup);
    return loaded;
}

}  // namespace vk
