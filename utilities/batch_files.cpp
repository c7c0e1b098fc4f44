/*
 * Builds the text of activity batch files, writes them with their alternate copies, and renames
 * them when two sub activities change places. Writing goes through alternate_copy_of, which asks
 * alternate_name for the second name; a move is first planned for each directory and then carried
 * out as one unit.
 */
#include "utilities/batch_files.h"

#include "framework/text.h"
#include "platform/dos_error.h"

namespace vk::utilities {

std::optional<std::string> generated_batch_text(std::string_view drive_path,
                                                std::string_view command,
                                                std::string_view program_path_bare) {
    const std::string path = trim(drive_path);
    const std::string cmd = trim(command);
    if (path.size() < 3 || cmd.empty()) return std::nullopt;
    const std::string bare(program_path_bare);
    std::string text;
    // For C:\GAMES, CHESS and the shell in C:\VANT the lines are C:, CD\GAMES, CHESS, CLS, C:,
    // CD\VANT, VANT. The size test on bare keeps substr(2) from throwing when it has fewer than
    // two characters.
    for (const std::string& line :
         {path.substr(0, 2), "CD" + path.substr(2), cmd, std::string("CLS"), bare.substr(0, 2),
          "CD" + (bare.size() > 2 ? bare.substr(2) : std::string()), std::string("VANT")}) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string alternate_name(const SetupRecord& setup, std::string_view name) {
    const std::string_view drive = std::string_view(setup.program_path).substr(0, 2);
    if (name.size() >= 2 && drive.size() == 2 && name.substr(0, 2) == drive) {
        return setup.alternate_path.substr(0, 2) + std::string(name.substr(2));
    }
    if (name.size() < 2 || name[1] != ':') return setup.alternate_path + std::string(name);
    return std::string(name);
}

std::optional<std::string> alternate_copy_of(const DosFs& disk, const SetupRecord& setup,
                                             bool main_on_alternate, std::string_view name) {
    if (!main_on_alternate || setup.alternate_path.empty()) return std::nullopt;
    std::string copy = alternate_name(setup, name);
    // Host paths are compared because two different DOS names can lead to the same file.
    if (disk.host_path(copy) == disk.host_path(name)) return std::nullopt;
    return copy;
}

void write_batch_file(DosFs& disk, const SetupRecord& setup, bool main_on_alternate,
                      std::string_view name, std::string_view text) {
    // If this write throws, the copy is not touched; if the copy's write throws, the main file
    // already has the new text.
    disk.rewrite_file(name, text);
    if (auto copy = alternate_copy_of(disk, setup, main_on_alternate, name)) {
        disk.rewrite_file(*copy, text);
    }
}

std::optional<std::vector<BatchExchange>> plan_move(const DosFs& disk, const SetupRecord& setup,
                                                    bool main_on_alternate, char main_code,
                                                    int source, int destination) {
    const std::string s = batch_file_name(main_code, static_cast<char>('0' + source));
    const std::string d = batch_file_name(main_code, static_cast<char>('0' + destination));
    std::vector<std::string> dirs = {setup.program_path};
    const std::string& a = setup.alternate_path;
    // A directory reached by both paths is planned once; a second exchange there would meet names
    // already exchanged.
    if (main_on_alternate && !a.empty() && disk.host_path(a + s) != disk.host_path(dirs[0] + s))
        dirs.push_back(a);
    std::vector<BatchExchange> plan;
    for (const std::string& dir : dirs) {
        auto x = plan_batch_exchange(disk, dir + s, dir + d);
        // One directory without a plan drops the whole move, so the two cannot drift apart.
        if (!x) return std::nullopt;
        plan.push_back(std::move(*x));
    }
    return plan;
}

bool rename_for_move(DosFs& disk, const SetupRecord& setup, bool main_on_alternate, char main_code,
                     int source, int destination) {
    std::optional<std::vector<BatchExchange>> plan;
    // Planning renames nothing, so returning false here needs no undoing. The exchange stays
    // outside the try, so an error it throws reaches the caller.
    try {
        plan = plan_move(disk, setup, main_on_alternate, main_code, source, destination);
    } catch (const DosError&) {
        return false;  // a batch file that cannot be read stays where it is
    }
    return plan && exchange_all(disk, *plan);
}

}  // namespace vk::utilities
