#include "framework/startup.h"

#include "framework/setup_options.h"
#include "framework/text.h"

namespace vk {

bool start_with_setup(Runtime& rt, SetupRecord& setup) {
    rt.f10_armed = true;
    const bool loaded = load_setup(rt.machine.disk, setup);
    silence_prompt_if_sound_off(setup);
    apply_setup(rt, setup);
    return loaded;
}

}  // namespace vk
