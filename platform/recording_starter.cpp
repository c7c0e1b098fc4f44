/*
 * Plays program starts from a map and a list in memory, without creating a process.
 */
#include "platform/recording_starter.h"

namespace vk {

std::optional<std::filesystem::path> RecordingStarter::find_on_path(std::string_view name) {
    const auto it = path_programs.find(std::string(name));
    if (it == path_programs.end()) return std::nullopt;
    return it->second;
}

LaunchResult RecordingStarter::run(const ProgramLaunch& launch) {
    // Recorded before the action runs, so the action already finds its own launch in the list.
    launches.push_back(launch);
    if (action) return action(launch);
    return LaunchResult{true, 0, 0};
}

void RecordingStarter::add_path_program(const std::string& name, std::filesystem::path file) {
    path_programs[name] = file.empty() ? std::filesystem::path("/usr/bin") / name : file;
}

}  // namespace vk
