#pragma once
// Program start on the real host: the program runs as a child process in the folder it
// is given, with the terminal handed over in its normal state (as the host's shell left
// it) and taken back, redrawn, as soon as the program ends. While it runs, the keyboard's
// interrupt and quit signals are the child's alone.
#include "platform/devices.h"
#include "platform/program_start.h"

namespace vk {

class HostProgramStarter final : public ProgramStarter {
  public:
    HostProgramStarter(Display& display, const TextScreen& screen)
        : display_(display), screen_(screen) {}

    std::optional<std::filesystem::path> find_on_path(std::string_view name) override;
    std::filesystem::path login_shell() override;
    LaunchResult run(const ProgramLaunch& launch) override;

  private:
    Display& display_;
    const TextScreen& screen_;
};

// The same search over a given PATH value (folders separated by colons); an empty or
// relative folder is skipped.
std::optional<std::filesystem::path> find_in_folders(std::string_view path_value,
                                                     std::string_view name);

}  // namespace vk
