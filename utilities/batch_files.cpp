#include "utilities/batch_files.h"

#include <array>

#include "framework/text.h"
#include "platform/dos_error.h"

namespace vk::utilities {

namespace {

// The name a file passes through while two files exchange names. A file of that name
// left from before is never touched: the next free one is taken instead.
constexpr std::array<std::string_view, 4> kPassingNames = {"XX.BAT", "XX1.BAT", "XX2.BAT",
                                                           "XX3.BAT"};

bool renamed(DosFs& disk, const std::string& from, const std::string& to) {
    try {
        disk.rename_file(from, to);
        return true;
    } catch (const DosError&) {
        return false;
    }
}

// Exchanges the names of the two files in one directory, or moves the one that is there
// to the other name. On a failed step the steps done are undone, so that the files keep
// their old names, and the result is false.
bool exchange_in(DosFs& disk, const std::string& dir, char main_code, int source, int destination) {
    const std::string a = dir + batch_file_name(main_code, static_cast<char>('0' + source));
    const std::string b = dir + batch_file_name(main_code, static_cast<char>('0' + destination));
    const bool has_a = disk.find_first(a);
    const bool has_b = disk.find_first(b);
    if (!has_a && !has_b) return true;
    if (has_a != has_b) return has_a ? renamed(disk, a, b) : renamed(disk, b, a);

    std::string passing;
    for (std::string_view n : kPassingNames) {
        const std::string candidate = dir + std::string(n);
        if (!disk.host_path(candidate) || std::filesystem::exists(*disk.host_path(candidate)))
            continue;
        passing = candidate;
        break;
    }
    if (passing.empty()) return false;
    if (!renamed(disk, a, passing)) return false;
    if (!renamed(disk, b, a)) {
        renamed(disk, passing, a);
        return false;
    }
    if (!renamed(disk, passing, b)) {
        renamed(disk, a, b);
        renamed(disk, passing, a);
        return false;
    }
    return true;
}

}  // namespace

std::string batch_file_name(char main_code, char sub_code) {
    std::string name;
    name += main_code;
    name += sub_code;
    name += ".BAT";
    return name;
}

std::optional<std::string> generated_batch_text(std::string_view drive_path,
                                                std::string_view command,
                                                std::string_view program_path_bare) {
    const std::string path = trim(drive_path);
    const std::string cmd = trim(command);
    if (path.size() < 3 || cmd.empty()) return std::nullopt;
    const std::string bare(program_path_bare);
    std::string text;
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
    if (disk.host_path(copy) == disk.host_path(name)) return std::nullopt;
    return copy;
}

void write_batch_file(DosFs& disk, const SetupRecord& setup, bool main_on_alternate,
                      std::string_view name, std::string_view text) {
    disk.rewrite_file(name, text);
    if (auto copy = alternate_copy_of(disk, setup, main_on_alternate, name)) {
        disk.rewrite_file(*copy, text);
    }
}

bool rename_for_move(DosFs& disk, const SetupRecord& setup, bool main_on_alternate, char main_code,
                     int source, int destination) {
    const std::string& p = setup.program_path;
    if (!exchange_in(disk, p, main_code, source, destination)) return false;
    const std::string& a = setup.alternate_path;
    const std::string probe = batch_file_name(main_code, static_cast<char>('0' + source));
    if (!main_on_alternate || a.empty() || disk.host_path(a + probe) == disk.host_path(p + probe))
        return true;
    if (!exchange_in(disk, a, main_code, source, destination)) {
        // The shell's directory is put back, so that both directories agree.
        exchange_in(disk, p, main_code, source, destination);
        return false;
    }
    return true;
}

}  // namespace vk::utilities
