// The prompt tone, the click and the error tone, from the setup's sound.
#include <cmath>

#include "framework/screen.h"

namespace vk {

namespace {
// Frequencies go to the speaker as whole hertz, a half going to the even neighbour. rint
// rounds as nearbyint does and is done inline, where nearbyint would need libm loaded.
double whole_hertz(double hz) {
    return std::rint(hz);
}

void sound(Runtime& rt, double hz, double ticks) {
    if (hz <= 0 || ticks <= 0) return;  // a silent tone: nothing is heard
    rt.machine.speaker.tone(hz, ticks);
}
}  // namespace

void prompt_tone(Runtime& rt) {
    sound(rt, whole_hertz(rt.sound.frequency), rt.sound.duration);
}

void click(Runtime& rt) {
    rt.machine.speaker.tone(37, 0.1);
}

void error_tone(Runtime& rt) {
    const double on = rt.sound.sound_on;
    for (int i = 0; i < 3; ++i) {
        sound(rt, whole_hertz(on * rt.sound.frequency), on * 2.275);
        sound(rt, on * 32767, on * 2.275);  // inaudible: a pause between the beeps
    }
    rt.console.color(rt.colors.message_fg, rt.colors.message_bg);
}

}  // namespace vk
