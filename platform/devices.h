#pragma once
// The devices of the emulated PC, as interfaces. The host implementations talk to the
// terminal, the host clock and files; the headless doubles (platform/headless.h) let a
// test script keys, read the screen back, record tones and capture printer output.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/calendar.h"
#include "platform/key.h"
#include "platform/text_screen.h"

namespace vk {

// Shows the cell model on a terminal.
class Display {
  public:
    virtual ~Display() = default;
    // Brings the terminal up to date with the screen model (only what changed).
    virtual void present(const TextScreen& screen) = 0;
    // Gives the terminal back to the host as it was; safe to call more than once.
    virtual void restore() {}
    // The terminal bell, used by the speaker when it has nothing better.
    virtual void bell() {}
    // True while the terminal cannot show the screen (too small, a notice stands there):
    // a key typed then would act on a screen nobody sees.
    virtual bool screen_hidden() const { return false; }
};

// Ctrl+C typed while a too small terminal shows its notice: the way out for a user who
// cannot make the terminal larger. Thrown from the key wait, it ends the program past
// every step, so nothing more is written; the entry point gives the terminal back.
class LeftAtSizeNotice : public std::runtime_error {
  public:
    LeftAtSizeNotice()
        : std::runtime_error(
              "left with Ctrl+C while the terminal was smaller than 80 x 25; nothing that "
              "was not saved before has been written") {}
};

// Whether a key typed now is dropped: behind the notice nothing may act unseen. Ctrl+C
// there ends the program (LeftAtSizeNotice).
inline bool dropped_behind_notice(const Display& display, const Key& key) {
    constexpr std::uint8_t kCtrlC = 3;
    if (!display.screen_hidden()) return false;
    if (key.is_char(kCtrlC)) throw LeftAtSizeNotice();
    return true;
}

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    static constexpr int kWaitForever = -1;
    // The next key if one is available within wait_ms milliseconds (0: do not wait;
    // kWaitForever: until a key comes). A wait may also end early with no key when the
    // machine has something to show (the terminal changed its size).
    virtual std::optional<Key> poll(int wait_ms) = 0;
    // True, once, when typed keys have been dropped because the type-ahead was full: the
    // program answers a run of them with one prompt tone.
    virtual bool take_overflow() { return false; }
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime now() = 0;
    // Waits; the settable double just moves its time on.
    virtual void sleep_ms(int ms) = 0;
};

class Speaker {
  public:
    virtual ~Speaker() = default;
    // A tone of frequency_hz for duration_ticks clock ticks (18.2 per second).
    virtual void tone(double frequency_hz, double duration_ticks) = 0;
};

// LPT1: the BIOS status byte (only 0x90 is ready) and the output port.
class Printer {
  public:
    virtual ~Printer() = default;
    virtual std::uint8_t status() = 0;
    // Sends bytes; false when the printer reports an error.
    virtual bool write(std::string_view bytes) = 0;
    // The same for a block its caller is done with: the printer may take the bytes by
    // exchanging the string's storage with storage of its own, so the caller only knows
    // that block holds nothing it needs.
    virtual bool write_block(std::string& block) { return write(block); }
    // Marks the end of a print job (a piped printer closes its command here); false when
    // the job failed at its end (the command failed, the file could not be completed).
    virtual bool end_job() { return true; }
    // How long, in milliseconds, until the printer has work of its own between jobs (a
    // print command that outlived its job to reap); -1 while it has none. A program
    // waiting for a key wakes for it and calls run_chores().
    virtual int next_chore_ms() const { return -1; }
    virtual void run_chores() {}
};

// What the BIOS data area tells about the display adapter.
struct Bios {
    std::uint16_t equipment_word = 0x0020;  // bits 4-5: 10b = 80-column colour, 11b = mono
    std::uint16_t crt_port = 0x03D4;        // 0x3B4 on a monochrome adapter
    bool ega_or_better = true;
    static Bios colour() { return Bios{}; }
    static Bios monochrome() { return Bios{0x0030, 0x03B4, true}; }
};

}  // namespace vk
