#pragma once
// The headless double of program start: a settable set of programs "on the PATH", a
// record of every launch, and an optional action that plays what the program would have
// done (write a file, draw on the screen) while it "runs".
#include <functional>
#include <map>

#include "platform/program_start.h"

namespace vk {

class RecordingStarter final : public ProgramStarter {
  public:
    std::optional<std::filesystem::path> find_on_path(std::string_view name) override;
    std::filesystem::path login_shell() override { return shell; }
    LaunchResult run(const ProgramLaunch& launch) override;

    // Puts a program named `name` on the PATH at /usr/bin/<name> (or at `file`).
    void add_path_program(const std::string& name, std::filesystem::path file = {});

    std::map<std::string, std::filesystem::path> path_programs;
    std::filesystem::path shell = "/bin/sh";
    std::vector<ProgramLaunch> launches;
    // Called for every launch; its result is the launch's result. Unset: started, status 0.
    std::function<LaunchResult(const ProgramLaunch&)> action;
};

}  // namespace vk
