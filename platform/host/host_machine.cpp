#include "platform/host/host_machine.h"

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/dos_fs.h"
#include "platform/host/curses_display.h"
#include "platform/host/environment.h"
#include "platform/host/host_bios.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_printer.h"
#include "platform/host/host_programs.h"
#include "platform/host/resize_signal.h"
#include "platform/host/speakers.h"
#include "platform/host/terminal_guard.h"
#include "platform/host/terminal_keyboard.h"
#include "platform/host/terminal_locale.h"

namespace vk {

namespace {

// A write beyond the host's file size limit (ulimit -f) raises SIGXFSZ, which would end
// the program in the middle of a file. Ignored, the write fails with EFBIG instead, which
// the disk reports as "Disk full", as DOS does when the disk has no room. The setting is
// inherited by the next program, which sets it the same way.
struct FileSizeLimitIsAWriteError {
    FileSizeLimitIsAWriteError() { signal(SIGXFSZ, SIG_IGN); }
};

// A locale that is not UTF-8 stops the machine before anything else is done, the terminal
// above all.
struct Utf8LocaleTaken {
    Utf8LocaleTaken() { take_utf8_locale(); }
};

ScramblerKey scrambler_key_from_environment() {
    const auto setting = environment_value("VANTORIK_SCRAMBLER");
    if (!setting) return kStandardScramblerKey;
    const auto key = scrambler_key_from_setting(*setting);
    if (!key) {
        throw std::invalid_argument(
            "VANTORIK_SCRAMBLER must be a permutation of 1 to 8, a colon and an offset from 2 "
            "to 20 (the standard key is 52741836:2)");
    }
    return *key;
}

// A terminal made to grow by one program of the shell stays grown while the next one
// runs; the size it had before goes with the hand-over, so that the program that gives the
// terminal back at last puts it back. Only the programs themselves set it, and each takes
// it out of its environment at once, so that no host program inherits it.
constexpr const char* kSizeBeforeVariable = "VANTORIK_TERMINAL_SIZE_BEFORE";

std::optional<CursesDisplay::Size> take_size_before_from_environment() {
    const auto value = environment_value(kSizeBeforeVariable);
    remove_environment_value(kSizeBeforeVariable);
    if (!value) return std::nullopt;
    CursesDisplay::Size size;
    char end = 0;
    if (std::sscanf(value->c_str(), "%dx%d%c", &size.rows, &size.cols, &end) != 2 ||
        size.rows < 1 || size.cols < 1 || size.rows > 9999 || size.cols > 9999) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

// The parts are built in dependency order: a locale that cannot carry the screen stops
// everything first; nothing is written before the file size limit is a write error; the
// clock and disk come next (they may refuse a bad setting before the
// terminal is touched), the terminal last.
struct HostMachine::Parts {
    Utf8LocaleTaken locale;
    FileSizeLimitIsAWriteError file_size_limit;
    HostClock clock = HostClock::from_environment();
    DosFs disk{DriveMap::from_environment(), std::filesystem::current_path()};
    std::unique_ptr<HostPrinter> printer = HostPrinter::from_environment(&clock);
    Bios bios = bios_from_environment();
    ScramblerKey scrambler = scrambler_key_from_environment();
    TextScreen screen;
    CursesDisplay display;
    // Woken by a size change too, so that a wait for a key shows the screen at once.
    TerminalKeyboard keyboard{0, resize_signal::wake_fd()};
    std::unique_ptr<Speaker> speaker = speaker_from_environment(display);
    HostProgramStarter programs{display, screen};
    Machine machine{screen,   display, keyboard, clock,    *speaker,
                    *printer, disk,    bios,     programs, scrambler};
};

HostMachine::HostMachine() : parts_(std::make_unique<Parts>()) {
    if (const auto size = take_size_before_from_environment()) {
        parts_->display.take_size_before(*size);
    }
    // The signal handler's copy of the bytes that give the terminal back follows them.
    parts_->display.on_reset_change([p = parts_.get()] { install_terminal_restore(p->display); });
    install_terminal_restore(parts_->display);
    parts_->disk.before_slow_step([p = parts_.get()] { p->display.present(p->screen); });
}

HostMachine::~HostMachine() {
    restore_terminal();
}

Machine& HostMachine::machine() {
    return parts_->machine;
}

void HostMachine::hand_over_terminal() {
    if (!parts_) return;
    parts_->display.hand_over();
    if (const auto size = parts_->display.size_before()) {
        set_environment_value(kSizeBeforeVariable,
                              std::to_string(size->rows) + "x" + std::to_string(size->cols));
    }
    remove_terminal_restore();
}

std::string HostMachine::terminal_reset_sequence() const {
    return parts_ ? parts_->display.reset_sequence() : std::string();
}

void HostMachine::restore_terminal() {
    if (!parts_) return;
    parts_->display.restore();
    remove_terminal_restore();
}

}  // namespace vk
