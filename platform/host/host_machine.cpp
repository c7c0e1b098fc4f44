#include "platform/host/host_machine.h"

#include <signal.h>

#include <filesystem>
#include <stdexcept>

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

namespace vk {

namespace {

// A write beyond the host's file size limit (ulimit -f) raises SIGXFSZ, which would end
// the program in the middle of a file. Ignored, the write fails with EFBIG instead, which
// the disk reports as "Disk full", as DOS does when the disk has no room. The setting is
// inherited by the next program, which sets it the same way.
struct FileSizeLimitIsAWriteError {
    FileSizeLimitIsAWriteError() { signal(SIGXFSZ, SIG_IGN); }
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

}  // namespace

// The parts are built in dependency order: nothing is written before the file size limit
// is a write error; the clock and disk come next (they may refuse a bad setting before the
// terminal is touched), the terminal last.
struct HostMachine::Parts {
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
