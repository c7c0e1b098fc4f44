#pragma once
// A headless PC with a Runtime whose colours and sound come from a small setup record.
#include <gtest/gtest.h>

#include <string>

#include "framework/files/setup.h"
#include "framework/runtime.h"
#include "framework/screen.h"
#include "platform/headless.h"

namespace vk::test {

// The options of a colour first run: 7 on 1 titles, code colour 1, text 0 on 3.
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

struct RuntimeFixture : ::testing::Test {
    HeadlessMachine pc;
    Runtime rt{pc.machine(), BlankPolicy::kIgnoreKey};
    SetupRecord setup = colour_setup();

    void apply() { apply_setup(rt, setup); }
    void SetUp() override { apply(); }

    // The tones heard so far, without the clicks.
    std::vector<Tone> tones_without_clicks() const {
        std::vector<Tone> out;
        for (const Tone& t : pc.speaker.tones) {
            if (!(t.frequency_hz == 37 && t.duration_ticks == 0.1)) out.push_back(t);
        }
        return out;
    }
    int clicks() const {
        int n = 0;
        for (const Tone& t : pc.speaker.tones)
            n += (t.frequency_hz == 37 && t.duration_ticks == 0.1);
        return n;
    }
    std::string row(int r) const { return pc.screen.row_text(r); }
    std::uint8_t attr(int r, int c) const { return pc.screen.cell(r, c).attr; }
};

}  // namespace vk::test
