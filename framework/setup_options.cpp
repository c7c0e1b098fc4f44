#include "framework/setup_options.h"

#include "framework/text.h"

namespace vk {

bool is_first_run(const SetupRecord& setup) {
    return setup.option(kTitleForeground).empty();
}

bool sound_off(const SetupRecord& setup) {
    return trim(setup.option(kSound)) == "N";
}

void silence_prompt_if_sound_off(SetupRecord& setup) {
    if (!sound_off(setup)) return;
    setup.prompt_frequency = 0;
    setup.prompt_duration = 0;
}

}  // namespace vk
