#pragma once
// Program start on the real host: the program runs as a child process in the folder it
// is given, with the terminal handed over in its normal state (as the host's shell left
// it) and taken back, redrawn, as soon as the program ends. While it runs, the keyboard's
// interrupt and quit signals are the child's alone. The program starts with no signal
// blocked and every signal at its default, whatever this program ignores or blocks for
// itself. Whatever it leaves open on the terminal (a string, a drawing mode) is ended
// before anything else is written there.
#include <termios.h>
#include <unistd.h>

#include "platform/devices.h"
#include "platform/program_start.h"

namespace vk {

class HostProgramStarter final : public ProgramStarter {
  public:
    // terminal_fd: the display's terminal, where notices and a batch's text are written.
    HostProgramStarter(Display& display, const TextScreen& screen, int terminal_fd = STDOUT_FILENO)
        : display_(display), screen_(screen), fd_(terminal_fd) {}
    // A terminal still handed over gets its normal modes back.
    ~HostProgramStarter() override;
    HostProgramStarter(const HostProgramStarter&) = delete;
    HostProgramStarter& operator=(const HostProgramStarter&) = delete;

    std::optional<std::filesystem::path> find_on_path(std::string_view name) override;
    std::filesystem::path login_shell() override;
    LaunchResult run(const ProgramLaunch& launch) override;
    LaunchResult run_from_batch(const ProgramLaunch& launch) override;
    bool handed_over() const override { return kept_; }
    void write_text(std::string_view cp437) override;
    void take_back() override;

  private:
    LaunchResult start_and_wait(const ProgramLaunch& launch);
    void hand_over();

    Display& display_;
    const TextScreen& screen_;
    int fd_;
    // Between two programs of a batch: the terminal stays with the host, its keys read
    // raw and unechoed, as the PC's keyboard.
    bool kept_ = false;
    std::optional<termios> normal_modes_;  // as the host had them, for every program
};

// The same search over a given PATH value (folders separated by colons); an empty or
// relative folder is skipped.
std::optional<std::filesystem::path> find_in_folders(std::string_view path_value,
                                                     std::string_view name);

}  // namespace vk
