/*
 * Helpers that run the options program against a scripted keyboard and a test disk. A test writes
 * a setup file and starts the program through Session, queues keys written as text, and then runs
 * one screen until the keys run out or the screen is left. Start must come before either edit
 * call, since that is what creates the state they use; the keys must be queued before the edit as
 * well. Afterwards the files on the disk can be read back and compared.
 */
#include "support/options_session.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "options/screen_form.h"
#include "options/start.h"
#include "support/runtime_fixture.h"

namespace vk::test {

using namespace vk::options;

SetupRecord named_colour_setup() {
    SetupRecord r = colour_setup();
    // The name is padded with blanks to 40 characters, 13 of text and 27 of filling.
    r.system_name = "VANTORIK NAME" + std::string(27, ' ');
    for (std::size_t i = 0; i < r.activities.size(); ++i) {
        Activity& a = r.activities[i];
        // Each activity gets values made from its index, so mixed-up entries show: index 0 is
        // Activity A with RUN0, index 1 is Activity B with RUN1.
        a.name = "Activity " + std::string(1, static_cast<char>('A' + i)) + "  ";
        a.sub_menu = "N";
        a.drive_path = "C:\\WORK";
        a.command = "RUN" + std::to_string(i);
        a.subs[0].name = "Sub, with comma";
    }
    r.system_password = "QZ#K$P1 ";
    return r;
}

// The record is taken by value, so the caller's own copy keeps its options.
SetupRecord with_options(SetupRecord r, const OptionValues& values) {
    for (const auto& [n, v] : values) r.option(n) = v;
    return r;
}

// Plain characters become keys as they stand and a name in angle brackets becomes a special key:
// "a<esc>" gives the letter a and then Esc. A literal < cannot be typed this way. An unknown name
// or a missing > fails the test and returns the keys read so far.
std::vector<Key> script(std::string_view text) {
    // The transparent comparison lets find take a string_view without building a string for it.
    static const std::map<std::string, Key, std::less<>> kNamed = {
        {"esc", Key::character(ascii::kEsc)},      {"enter", Key::character(ascii::kEnter)},
        {"bs", Key::character(ascii::kBackspace)}, {"up", Key::extended(scan::kUp)},
        {"down", Key::extended(scan::kDown)},      {"left", Key::extended(scan::kLeft)},
        {"right", Key::extended(scan::kRight)},    {"home", Key::extended(scan::kHome)},
        {"end", Key::extended(scan::kEnd)},        {"ins", Key::extended(scan::kIns)},
        {"del", Key::extended(scan::kDel)},        {"pgup", Key::extended(scan::kPgUp)},
        {"pgdn", Key::extended(scan::kPgDn)},      {"f1", Key::extended(scan::kF1)},
        {"f8", Key::extended(scan::kF8)},          {"f10", Key::extended(scan::kF10)},
        {"altl", Key::extended(scan::kAltL)},
    };
    std::vector<Key> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            const auto it = end == std::string_view::npos
                                ? kNamed.end()
                                : kNamed.find(text.substr(i + 1, end - i - 1));
            if (it == kNamed.end()) {
                ADD_FAILURE() << "unknown key name in script: " << text.substr(i);
                return keys;
            }
            keys.push_back(it->second);
            // The loop's own step then moves past the closing bracket. In "<up>x" end is 3, so the
            // next character read is the x at 4.
            i = end;
        } else {
            keys.push_back(Key::character(static_cast<std::uint8_t>(text[i])));
        }
    }
    return keys;
}

Tone level3_prompt() {
    // The length is a float widened to double, which differs slightly from the double 3.4125.
    // Written as a plain double, it would not be equal to a tone computed from the float.
    return Tone{523.0, static_cast<double>(3.4125f)};
}
Tone click_tone() {
    return Tone{37.0, 0.1};
}

int count_tones(const std::vector<Tone>& tones, const Tone& tone) {
    return static_cast<int>(std::count(tones.begin(), tones.end(), tone));
}

// Only the file changes here; a state that is already running is left alone.
void Session::write_setup(SetupRecord r) {
    hm.disk.rewrite_file("VK5-S001", format_setup(r, SetupWriter::kOptions));
}

void Session::start(SetupRecord r) {
    start_with_text(format_setup(r, SetupWriter::kOptions));
}

// The text is written as given, so a test can start from a setup that format_setup would not
// produce. The file must be in place before start_options runs.
void Session::start_with_text(std::string_view text) {
    hm.disk.rewrite_file("VK5-S001", text);
    state = std::make_unique<OptionsState>(hm.machine());
    start_options(*state);
}

// The keys are only queued; nothing handles them until an edit call runs the screen.
void Session::keys(std::string_view text) {
    for (const Key& k : script(text)) hm.keys.press(k);
}

// Running out of keys is the expected end here, and the exception leaves the state as it was at
// the last key, ready to be examined. A normal return means the screen closed too early.
void Session::edit(int screen) {
    try {
        edit_options_screen(*state, screen);
        ADD_FAILURE() << "the screen was left before the keys ran out";
    } catch (const ScriptExhausted&) {
    }
}

// The reverse of edit: the screen must return by itself, and running out of keys is the failure.
void Session::edit_until_saved(int screen) {
    try {
        edit_options_screen(*state, screen);
    } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "the keys ran out before ESC saved the screen";
    }
}

// A missing file gives an empty string, just as an empty file does; has_file tells them apart.
// Binary mode keeps the CR bytes for crlf_lines.
std::string Session::file(std::string_view dos_name) const {
    std::ifstream in(hm.vant_dir() / std::string(dos_name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Session::has_file(std::string_view dos_name) const {
    return std::filesystem::exists(hm.vant_dir() / std::string(dos_name));
}

// Every line must end in CR LF, the last one too. "a\r\n\r\nb" gives "a" and an empty line, then
// fails the test over the b, which is left out. Empty text gives no lines and no failure.
std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end in CR LF after line " << lines.size();
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

}  // namespace vk::test
