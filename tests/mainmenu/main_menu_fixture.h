#pragma once
// A headless PC with a shell defined for the main menu's tests: activity A (Word
// Processing, A0.BAT), B with a sub menu (B1 Ledger, B1.BAT), C defined without a batch
// file. Every host program the batches start "runs" for an hour of the clock.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mainmenu/program.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "support/vant_files.h"

namespace vk::test {

struct MainMenuPc : PcWithVantFiles {
    SetupRecord setup = colour_setup();

    MainMenuPc() {
        setup.activities[0] = Activity{"Word Processing", "N", "C:\\WORK", "MARK", {}};
        setup.activities[1].name = "Accounts";
        setup.activities[1].sub_menu = "Y";
        setup.activities[1].subs[0] = SubActivity{"Ledger", "C:\\WORK", "MARK"};
        setup.activities[2] = Activity{"Spreadsheet", "N", "C:\\WORK", "CALC", {}};
        std::filesystem::create_directories(pc.drive_c() / "WORK");
        const std::string batch = "C:\r\nCD\\WORK\r\nMARK\r\nCLS\r\nC:\r\nCD\\VANT\r\nVANT\r\n";
        write("A0.BAT", batch);
        write("B1.BAT", batch);
        pc.programs.add_path_program("mark");
        pc.programs.action = [this](const ProgramLaunch&) {
            pc.clock.advance_ms(3600 * 1000);
            return LaunchResult{true, 0, 0};
        };
    }
    void options(const char* o7, const char* o8, const char* o9, const char* o10, const char* o11) {
        setup.option(7) = o7;
        setup.option(8) = o8;
        setup.option(9) = o9;
        setup.option(10) = fit(o10, 14);
        setup.option(11) = o11;
    }
    RunResult run() {
        write_setup(pc, setup);
        return run_program(pc, mainmenu::run_main_menu);
    }
    std::string log() const { return read("VKX-L002"); }
    std::size_t prompt_tones() const {
        std::size_t n = 0;
        for (const Tone& t : pc.speaker.tones) n += t.frequency_hz == 523;
        return n;
    }
};

}  // namespace vk::test
