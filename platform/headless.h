#pragma once
// Headless doubles of every device, for tests: scripted keys, a settable clock that the
// key script moves on (so the once-a-second timer runs without real time passing),
// recorded tones, a printer with settable status and captured output.
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/devices.h"
#include "platform/dos_fs.h"
#include "platform/key_parser.h"
#include "platform/machine.h"
#include "platform/recording_starter.h"

namespace vk {

class FakeClock final : public Clock {
  public:
    explicit FakeClock(DateTime start = DateTime{1992, 3, 14, 9, 5, 0, 0});
    DateTime now() override;
    void sleep_ms(int ms) override { advance_ms(ms); }
    void advance_ms(std::int64_t ms) { millis_ += ms; }
    void set(const DateTime& t);

  private:
    std::int64_t millis_;  // since 1970-01-01 00:00:00
};

// Thrown when a program asks for a key after the script has run out: it ends a test run.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class ScriptedKeyboard final : public Keyboard {
  public:
    explicit ScriptedKeyboard(FakeClock& clock) : clock_(clock) {}

    ScriptedKeyboard& press(Key k);
    ScriptedKeyboard& type(std::string_view text);  // ordinary characters
    ScriptedKeyboard& extended(std::uint8_t scan) { return press(Key::extended(scan)); }
    // No key for this long: the clock moves on and the timer gets its ticks.
    ScriptedKeyboard& idle_seconds(int seconds);
    // Something that happens to the machine at this point of the script (a resize, say);
    // the poll that reaches it returns no key.
    ScriptedKeyboard& then(std::function<void()> event);
    // Bytes a terminal sends all at once while the program is busy (a paste, a flood):
    // decoded as the terminal keyboard decodes them, into the PC's type-ahead, which
    // drops what it cannot hold. The keys it kept come before the rest of the script.
    ScriptedKeyboard& flood(std::string bytes);
    bool take_overflow() override { return parser_.take_overflow(); }
    bool empty() const { return script_.empty(); }
    std::size_t polls() const { return polls_; }
    // The polls that ended because their wait ran out with no key: the times a waiting
    // program woke up for something other than a key.
    std::size_t wakes() const { return wakes_; }

    // A poll that does not wait (wait_ms 0) is a look: where the script has no key yet
    // (its end, or an idle stretch) it finds none, without ending the run or moving the
    // clock on. A wait moves the clock on through an idle stretch by as much as it waits
    // (kWaitForever: all of it) and ends, with no key, when its time runs out first.
    std::optional<Key> poll(int wait_ms) override;

  private:
    struct Idle {
        std::int64_t ms;
    };
    FakeClock& clock_;
    struct Flood {
        std::string bytes;
    };
    std::deque<std::variant<Key, Idle, std::function<void()>, Flood>> script_;
    KeyParser parser_;
    std::size_t polls_ = 0;
    std::size_t wakes_ = 0;
};

struct Tone {
    double frequency_hz;
    double duration_ticks;
    friend bool operator==(const Tone&, const Tone&) = default;
};

class RecordingSpeaker final : public Speaker {
  public:
    void tone(double frequency_hz, double duration_ticks) override {
        tones.push_back({frequency_hz, duration_ticks});
    }
    std::vector<Tone> tones;
};

class CapturePrinter final : public Printer {
  public:
    std::uint8_t status() override { return status_byte; }
    bool write(std::string_view bytes) override;
    bool end_job() override {
        ++jobs;
        return !fail_job_ends;
    }

    std::uint8_t status_byte = 0x90;
    // When set, writes fail while the status is not ready (an offline printer).
    bool fail_writes_when_not_ready = true;
    std::string output;
    int jobs = 0;
    // When set, every job fails at its end (a print command that exits with an error).
    bool fail_job_ends = false;
};

class NullDisplay final : public Display {
  public:
    void present(const TextScreen& screen) override;
    void bell() override { ++bells; }
    bool screen_hidden() const override { return too_small; }
    int presents = 0;
    int bells = 0;
    // A terminal resized below 80 x 25.
    bool too_small = false;
    // The screens the terminal was sent, as 25 lines of text each; one that is sent again
    // unchanged is kept once.
    std::vector<std::string> frames;
    // True when some screen sent showed the text.
    bool showed(std::string_view text) const;
};

// A whole PC of doubles. Drive C is a fresh temporary folder with C:\VANT as the
// current directory, removed again when the machine goes.
class HeadlessMachine {
  public:
    HeadlessMachine();
    ~HeadlessMachine();
    HeadlessMachine(const HeadlessMachine&) = delete;
    HeadlessMachine& operator=(const HeadlessMachine&) = delete;

    Machine& machine() { return machine_; }
    std::filesystem::path drive_c() const { return root_ / "C"; }
    std::filesystem::path vant_dir() const { return root_ / "C" / "VANT"; }
    // Adds another drive, a folder of its own.
    std::filesystem::path add_drive(char letter);

    TextScreen screen;
    FakeClock clock;
    ScriptedKeyboard keys{clock};
    RecordingSpeaker speaker;
    CapturePrinter printer;
    NullDisplay display;
    RecordingStarter programs;

  private:
    // As the host machine does: the screen is sent before a file changes.
    void send_screen_before_slow_steps();

    std::filesystem::path root_;

  public:
    DosFs disk;

  private:
    Machine machine_;
};

}  // namespace vk
