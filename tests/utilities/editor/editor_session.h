#pragma once
// A headless PC with a setup file, on which the utilities program is run with item 5
// (the batch file editor) picked first; the test adds the keys that follow.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "utilities/program.h"

namespace vk::test {

inline constexpr Key kEnterKey = Key::character(13);
inline constexpr Key kEscKey = Key::character(27);
inline constexpr Key ext(std::uint8_t scan) {
    return Key::extended(scan);
}

struct EditorSession {
    HeadlessMachine pc;
    SetupRecord setup = colour_setup();

    // The keys of the utilities menu that open the editor.
    explicit EditorSession(std::string_view menu_keys = "5") { pc.keys.type(menu_keys); }

    EditorSession& keys(std::initializer_list<Key> ks) {
        for (const Key& k : ks) pc.keys.press(k);
        return *this;
    }
    EditorSession& type(std::string_view text) {
        pc.keys.type(text);
        return *this;
    }
    // Types a name into the file name field (the cursor's place on entry) and loads it.
    EditorSession& load(std::string_view name) { return type(name).keys({ext(scan::kF2)}); }

    RunResult run() {
        write_setup(pc, setup);
        return run_program(pc, utilities::run_utilities);
    }

    void write(const std::string& name, const std::string& content) {
        std::ofstream(pc.vant_dir() / name, std::ios::binary) << content;
    }
    std::string read_host(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::string read(const std::string& name) const { return read_host(pc.vant_dir() / name); }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(pc.vant_dir() / name);
    }

    std::string at(int row, int col, int len) const { return pc.screen.text_at(row, col, len); }
    // The 39 columns of the message area.
    std::string message() const { return at(21, 41, 39); }
    bool message_blinks() const { return attr_blink(pc.screen.cell(21, 50).attr); }
    std::string page() const { return at(1, 78, 2); }
    // Line field i (1 to 15) of the page shown, without its trailing blanks.
    std::string shown_line(int i) const {
        std::string s = at(i + 4, 5, 75);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    int prompt_tones() const {
        int n = 0;
        for (const Tone& t : pc.speaker.tones) n += t == Tone{523, 3.4125f};
        return n;
    }
    bool error_tone_heard() const {
        for (const Tone& t : pc.speaker.tones) {
            if (t == Tone{523, 2.275}) return true;
        }
        return false;
    }
};

// A file of n lines "L01", "L02", ...
inline std::string numbered_lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += (i < 10 ? "L0" : "L") + std::to_string(i) + "\r\n";
    return s;
}

}  // namespace vk::test
