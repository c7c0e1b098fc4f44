#pragma once
// What every program carries: the machine, the console, the colour set, the prompt
// sound, the screen blanker and the single screen save buffer. Each program's own state
// record holds one Runtime and passes it to the framework explicitly.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "framework/colors.h"
#include "framework/console.h"
#include "framework/files/setup.h"
#include "platform/machine.h"

namespace vk {

// How F10 behaves while blanking is not allowed, which differs between the programs.
enum class BlankPolicy {
    kToneOnly,    // the prompt tone, the idle counter cleared (the utilities)
    kIgnoreKey,   // the blanked mark and the idle counter cleared, nothing else (the options)
    kAlwaysActs,  // F10 blanks and restores whatever holds the screen (the activity log)
};

struct Blanker {
    int idle_seconds = 0;
    int dimmer_minutes = 0;
    bool screen_blanked = false;
    bool timer_on = false;
    std::int64_t next_tick_ms = 0;  // clock time of the next once-a-second tick
    struct {
        int row = 1, col = 1;
        bool visible = false;
    } saved_cursor;
    struct {
        int fg = 7, bg = 0;
    } saved_colors;
};

struct PromptSound {
    float frequency = 0;
    float duration = 0;
    int sound_on = 0;
};

struct Runtime {
    explicit Runtime(Machine& m, BlankPolicy p) : machine(m), console(m.screen), policy(p) {}

    Machine& machine;
    Console console;
    ColorSet colors;
    PromptSound sound;
    Blanker blanker;
    BlankPolicy policy;
    // The program's condition under which the screen may not be blanked now.
    std::function<bool()> blanking_not_allowed = [] { return false; };
    bool f10_armed = false;
    // A further key trap of the program (the activity log program's F1); returns true
    // when it took the key.
    std::function<bool(const Key&)> key_trap;
    // Keys a long operation read while it looked for its trapped keys, held for the next
    // key read in the order they came, as the keyboard buffer holds them.
    std::deque<Key> type_ahead;
    std::array<Cell, kScreenCells> save_buffer{};
};

// Colours, sound and dimmer from a loaded setup record.
void apply_setup(Runtime& rt, const SetupRecord& setup);

}  // namespace vk
