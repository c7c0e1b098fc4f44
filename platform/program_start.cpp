/*
 * Supplies the starter for a machine without programs, which refuses every launch.
 */
#include "platform/program_start.h"

#include <cerrno>

namespace vk {

namespace {
class NoProgramStarter final : public ProgramStarter {
  public:
    std::optional<std::filesystem::path> find_on_path(std::string_view) override {
        return std::nullopt;
    }
    std::filesystem::path login_shell() override { return "/bin/sh"; }
    // ENOENT is what exec_failure_code() maps to kFileNotFound.
    LaunchResult run(const ProgramLaunch&) override { return LaunchResult{false, 0, ENOENT}; }
};
}  // namespace

ProgramStarter& no_program_starter() {
    // One instance serves every caller.
    static NoProgramStarter none;
    return none;
}

}  // namespace vk
