/*
 * Turns a loaded setup record into the runtime's colours, prompt sound and dimmer state.
 */
#include "framework/runtime.h"

#include "framework/screen.h"
#include "framework/setup_options.h"

namespace vk {

void apply_setup(Runtime& rt, const SetupRecord& setup) {
    rt.colors = colors_from_setup(setup);
    if (sound_off(setup)) {
        rt.sound = PromptSound{0, 0, 0};
    } else {
        rt.sound = PromptSound{setup.prompt_frequency, setup.prompt_duration, 1};
    }
    rt.blanker.dimmer_minutes = option_number(setup.option(kDimmer));
    rt.blanker.idle_seconds = 0;
    // With no dimmer time the timer is left as it stands, not stopped.
    if (rt.blanker.dimmer_minutes > 0) start_timer(rt);
}

}  // namespace vk
