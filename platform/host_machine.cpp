#include "platform/host_machine.h"

#include <filesystem>

#include "platform/curses_display.h"
#include "platform/dos_fs.h"
#include "platform/host_devices.h"
#include "platform/terminal_guard.h"
#include "platform/terminal_keyboard.h"

namespace vk {

// The parts are built in dependency order: the clock and disk first (they may refuse a
// bad setting before the terminal is touched), the terminal last.
struct HostMachine::Parts {
    HostClock clock = HostClock::from_environment();
    DosFs disk{DriveMap::from_environment(), std::filesystem::current_path()};
    std::unique_ptr<HostPrinter> printer = HostPrinter::from_environment();
    Bios bios = bios_from_environment();
    TextScreen screen;
    CursesDisplay display;
    TerminalKeyboard keyboard{0};
    std::unique_ptr<Speaker> speaker = speaker_from_environment(display);
    Machine machine{screen, display, keyboard, clock, *speaker, *printer, disk, bios};
};

HostMachine::HostMachine() : parts_(std::make_unique<Parts>()) {
    install_terminal_restore(parts_->display);
}

HostMachine::~HostMachine() {
    restore_terminal();
}

Machine& HostMachine::machine() {
    return parts_->machine;
}

void HostMachine::restore_terminal() {
    if (!parts_) return;
    parts_->display.restore();
    remove_terminal_restore();
}

}  // namespace vk
