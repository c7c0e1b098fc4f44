#include "framework/startup.h"

#include "framework/files/move_record.h"
#include "framework/setup_options.h"
#include "framework/text.h"

namespace vk {

bool start_with_setup(Runtime& rt, SetupRecord& setup) {
    rt.f10_armed = true;
    // A sub activity move that a stopped program left half done is finished before
    // anything reads the files it changes.
    finish_interrupted_move(rt.machine.disk);
    const bool loaded = load_setup(rt.machine.disk, setup);
    silence_prompt_if_sound_off(setup);
    apply_setup(rt, setup);
    return loaded;
}

}  // namespace vk
