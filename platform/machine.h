#pragma once
// The emulated PC as one record of its parts, handed explicitly to every program.
#include "platform/devices.h"
#include "platform/dos_fs.h"
#include "platform/program_start.h"
#include "platform/scrambler_key.h"
#include "platform/text_screen.h"

namespace vk {

struct Machine {
    TextScreen& screen;
    Display& display;
    Keyboard& keyboard;
    Clock& clock;
    Speaker& speaker;
    Printer& printer;
    DosFs& disk;
    Bios bios;
    // A machine put together without one starts no programs at all.
    ProgramStarter& programs = no_program_starter();
    // The key of the password scrambler: one for every program of the machine.
    ScramblerKey scrambler = kStandardScramblerKey;
};

}  // namespace vk
