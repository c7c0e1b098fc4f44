#include "options/start.h"

#include "framework/screen.h"
#include "framework/setup_options.h"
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

    silence_prompt_if_sound_off(s.setup);

    s.expanded_log_at_start = s.setup.option(kExpandedLog);
}

}  // namespace vk::options
