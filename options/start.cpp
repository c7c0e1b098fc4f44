#include "options/start.h"

#include "framework/screen.h"
#include "framework/startup.h"

namespace vk::options {

void start_options(OptionsState& s) {
    start_with_setup(s.rt, s.setup);

    for (int n = 1; n <= kOptionCount; ++n)
        s.setup.option(n) = fit(s.setup.option(n), option_width(n));

    // Colours, sound and dimmer follow the options as the screens show and store them,
    // so a value cut to its width counts as cut.
    stop_timer(s.rt);
    apply_setup(s.rt, s.setup);

    if (s.setup.option(12) == "N") {
        s.rt.sound = PromptSound{0, 0, 0};
        s.setup.prompt_frequency = 0;
        s.setup.prompt_duration = 0;
    } else {
        s.rt.sound.sound_on = 1;
    }

    s.expanded_log_at_start = s.setup.option(8);
}

}  // namespace vk::options
