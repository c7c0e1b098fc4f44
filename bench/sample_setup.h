#pragma once
// The setup the start-up and switch benchmarks run on: every stored activity named, no sub
// menus, the sound on and no logging.
#include <string>

#include "framework/files/setup.h"

namespace vk::bench {

inline SetupRecord sample_setup() {
    SetupRecord s;
    const char* options[] = {"7", "1", "1 ", "0",  "3", "N ", "N", "N", "N", "              ",
                             "N", "3", " ",  "0 ", " ", " "};
    for (int n = 1; n <= 16; ++n) s.option(n) = options[n - 1];
    s.system_name = "VANTORIK NAME";
    s.shell_drive_path = "C:\\VANT";
    s.program_path = "C:\\VANT\\";
    s.program_path_bare = "C:\\VANT";
    s.prompt_frequency = 523.25f;
    s.prompt_duration = 3.4125f;
    for (int i = 0; i < kStoredActivities; ++i) {
        s.activities[static_cast<std::size_t>(i)].name = "Activity " + std::to_string(i + 1);
        s.activities[static_cast<std::size_t>(i)].sub_menu = "N";
    }
    return s;
}

}  // namespace vk::bench
