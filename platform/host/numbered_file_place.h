#pragma once
// Putting a finished file in place under the first free name of a numbered series (a
// printer's job files), never over a file that is there. Inline so that the device modules,
// which carry their own copy of what they need of the platform, take it too.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

namespace vk {

// Moves part to folder / name_for(n), n the first of 1 ... most free there; nullopt, with
// err set, when it cannot. The kernel refuses to replace a file that is there, so two
// programs placing a file at once never take the same name.
template <class NameFor>
std::optional<std::filesystem::path> place_under_free_name(const std::filesystem::path& part,
                                                           const std::filesystem::path& folder,
                                                           int most, const NameFor& name_for,
                                                           int& err) {
    for (int n = 1; n <= most; ++n) {
        std::filesystem::path target = folder / std::string(name_for(n));
        if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return target;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            err = errno;
            return std::nullopt;
        }
        // A file system that cannot rename without replacing: a new link does not replace.
        if (::link(part.c_str(), target.c_str()) == 0) {
            ::unlink(part.c_str());
            return target;
        }
        if (errno != EEXIST) {
            err = errno;
            return std::nullopt;
        }
    }
    err = EEXIST;
    return std::nullopt;
}

}  // namespace vk
