#include "framework/runtime.h"

#include "framework/screen.h"

namespace vk {

void apply_setup(Runtime& rt, const SetupRecord& setup) {
    rt.colors = colors_from_setup(setup);
    // A file of another program's making may hold the "N" filled to a wider field.
    if (trim(setup.option(12)) == "N") {
        rt.sound = PromptSound{0, 0, 0};
    } else {
        rt.sound = PromptSound{setup.prompt_frequency, setup.prompt_duration, 1};
    }
    rt.blanker.dimmer_minutes = option_number(setup.option(6));
    rt.blanker.idle_seconds = 0;
    if (rt.blanker.dimmer_minutes > 0) start_timer(rt);
}

}  // namespace vk
