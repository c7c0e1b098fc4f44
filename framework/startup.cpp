#include "framework/startup.h"

#include "framework/text.h"

namespace vk {

bool start_with_setup(Runtime& rt, SetupRecord& setup) {
    rt.f10_armed = true;
    const bool loaded = load_setup(rt.machine.disk, setup);
    // With the sound off the pair is silent in the record too, so a save writes 0,0.
    if (trim(setup.option(12)) == "N") {
        setup.prompt_frequency = 0;
        setup.prompt_duration = 0;
    }
    apply_setup(rt, setup);
    return loaded;
}

}  // namespace vk
