#pragma once
// Shared pieces of the options program's tests: a setup record as the utilities program
// leaves it on a colour display, key scripts written as text, and a session that runs
// the program's parts on the headless machine until the key script runs out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/files/setup.h"
#include "options/state.h"
#include "platform/headless.h"

namespace vk::test {

using namespace vk::options;

// Options 1 to 16 of a first run on a colour display, program path C:\VANT\, sound 3.
SetupRecord named_colour_setup();

using OptionValues = std::vector<std::pair<int, std::string>>;
SetupRecord with_options(SetupRecord r, const OptionValues& values);

// A key script: ordinary characters stand for themselves, and names in angle brackets
// for the other keys: <esc> <enter> <bs> <up> <down> <left> <right> <home> <end> <ins>
// <del> <pgup> <pgdn> <f1> <f8> <f10> <altl>.
std::vector<Key> script(std::string_view text);

// The prompt tone of sound level 3, the click, and the error tone's beep and pause.
Tone level3_prompt();
Tone click_tone();
int count_tones(const std::vector<Tone>& tones, const Tone& tone);

// One options program on a fresh headless machine.
class Session {
  public:
    Session() = default;

    // Writes the record as the setup file (as the options program writes it).
    void write_setup(SetupRecord r);
    // Writes the record as the setup file, then runs the program's start-up.
    void start(SetupRecord r);
    // Writes raw text as the setup file, then runs the program's start-up.
    void start_with_text(std::string_view text);
    void keys(std::string_view text);
    // Runs an option screen until the key script runs out; fails when the form ends.
    void edit(int screen);
    // Runs an option screen until ESC ends it (the keys must end with a saving ESC).
    void edit_until_saved(int screen);

    std::string file(std::string_view dos_name) const;
    bool has_file(std::string_view dos_name) const;
    std::string row(int r) const { return hm.screen.row_text(r); }
    Cell cell(int r, int c) const { return hm.screen.cell(r, c); }

    HeadlessMachine hm;
    std::unique_ptr<OptionsState> state;
    OptionsState& s() { return *state; }
};

// The lines of a text whose lines all end in CR LF.
std::vector<std::string> crlf_lines(const std::string& text);

}  // namespace vk::test
