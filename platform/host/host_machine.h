#pragma once
// The emulated PC on a real host: the terminal (ncursesw), the host clock, the speaker,
// printer and monitor as the VANTORIK_* variables set them, and the DOS drives.
#include <memory>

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

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace vk
