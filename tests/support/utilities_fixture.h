#pragma once
// A utilities program started on the headless PC from a colour setup in C:\VANT, with the
// main menu program beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "utilities/start.h"
#include "utilities/state.h"

namespace vk::test {

inline std::string read_host_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline void write_host_file(const std::filesystem::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary) << text;
}

struct UtilitiesFixture : ::testing::Test {
    HeadlessMachine pc;
    SetupRecord stored = colour_setup();
    std::unique_ptr<utilities::UtilitiesState> st;

    // Writes the setup (and the main menu program) and runs the program's start-up.
    void start() {
        write_host_file(pc.vant_dir() / "VK5-B000.EXE", "main");
        write_setup(pc, stored);
        restart();
    }
    // Starts the program again on the files as they are now.
    void restart() {
        st = std::make_unique<utilities::UtilitiesState>(pc.machine());
        ASSERT_TRUE(utilities::start_utilities(*st));
    }
    void SetUp() override { start(); }

    std::string host(std::string_view name) const {
        return read_host_file(pc.vant_dir() / std::string(name));
    }
    bool exists(std::string_view name) const {
        return std::filesystem::exists(pc.vant_dir() / std::string(name));
    }
    std::string row(int r) const { return pc.screen.row_text(r); }
    std::string text(int r, int c, int n) const { return pc.screen.text_at(r, c, n); }
    std::uint8_t attr(int r, int c) const { return pc.screen.cell(r, c).attr; }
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
};

}  // namespace vk::test
