#pragma once
// Gives the terminal back when the process is ended by a signal: the interrupt, quit,
// hang-up and termination signals, the processor's faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS), SIGABRT, SIGPIPE, the timers' SIGALRM, SIGVTALRM and SIGXCPU, and
// SIGUSR1/2. A signal that was ignored when the guard came is left ignored. Curses cannot be
// called from a signal handler, so the bytes that undo the drawing modes and the terminal's
// original modes are taken from the display now; the handler writes them, resets the modes
// and lets the signal end the process as it would have, core dump included.
#include "platform/host/curses_display.h"

namespace vk {

// Installs the handlers for this display, replacing those of an earlier call.
void install_terminal_restore(const CursesDisplay& display);
// Puts back the handlers that were there before install_terminal_restore.
void remove_terminal_restore();

}  // namespace vk
