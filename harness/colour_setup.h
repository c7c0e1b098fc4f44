#pragma once
// The setup record of a colour first run, on which the tests and the benchmarks both set
// up their machines.
#include "framework/files/setup.h"

namespace vk::harness {

// The options of a colour first run: 7 on 1 titles, code colour 1, text 0 on 3; the sound
// on, no logging; the shell in C:\VANT.
inline SetupRecord colour_setup() {
    SetupRecord s;
    const char* options[] = {"7", "1", "1 ", "0",  "3", "N ", "N", "N", "N", "              ",
                             "N", "3", " ",  "0 ", " ", " "};
    for (int n = 1; n <= 16; ++n) s.option(n) = options[n - 1];
    s.system_name = "VANTORIK NAME";
    s.prompt_frequency = 523.25f;
    s.prompt_duration = 3.4125f;
    s.program_path = "C:\\VANT\\";
    s.program_path_bare = "C:\\VANT";
    s.shell_drive_path = "C:\\VANT";
    return s;
}

}  // namespace vk::harness
