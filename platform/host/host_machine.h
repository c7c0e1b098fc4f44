#pragma once
// The emulated PC on a real host: the terminal (ncursesw), the host clock, the speaker,
// printer and monitor as the VANTORIK_* variables set them, and the DOS drives.
#include <memory>
#include <string>

#include "platform/machine.h"

namespace vk {

class HostMachine {
  public:
    HostMachine();  // from the environment and the current directory
    ~HostMachine();
    HostMachine(const HostMachine&) = delete;
    HostMachine& operator=(const HostMachine&) = delete;

    Machine& machine();
    // Gives the terminal back as it was; safe to call more than once.
    void restore_terminal();
    // Gives the terminal back for another program of the shell, which takes it over at
    // once: the host's screen is not shown in between (see CursesDisplay::hand_over).
    void hand_over_terminal();
    // The bytes that give the terminal back whole (the alternate screen left too), for
    // when the next program cannot start after a hand-over.
    std::string terminal_reset_sequence() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vk
