#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <tuple>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_names.h"

namespace vk {

namespace fs = std::filesystem;

FdGuard::~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
}

int FdGuard::close_checked() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
}

namespace {
// A file that could not be made: a folder missing on the way to it is "Path not found".
[[noreturn]] void throw_creation_error(int err, std::string_view dos_name) {
    throw_dos_error(err == ENOENT ? DosErrorCode::kPathNotFound : dos_error_for_errno(err),
                    dos_name);
}

// A temporary file is named ".~" + the target's name (its first 200 bytes: a host name may
// be up to 255) + "." + six of these characters.
constexpr std::string_view kTempPrefix = ".~";
constexpr std::size_t kTempStem = 200;
constexpr std::size_t kTempSuffix = 6;
constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
}  // namespace

void remove_stale_temporaries(const fs::path& folder, const std::string& target_name) {
    const std::string start = std::string(kTempPrefix) + target_name.substr(0, kTempStem) + ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != start.size() + kTempSuffix || !name.starts_with(start)) continue;
        const std::string_view suffix = std::string_view(name).substr(start.size());
        if (suffix.find_first_not_of(kChars) != std::string_view::npos) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            ::unlink(it->path().c_str());
        }
    }
}

TempFile::TempFile(const fs::path& folder, const std::string& target_name, mode_t mode,
                   std::string_view dos_name) {
    const std::string stem = target_name.substr(0, kTempStem);
    std::random_device seed;
    std::mt19937 gen(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(kTempSuffix, 'X');
        for (char& c : suffix) c = kChars[pick(gen)];
        fs::path candidate = folder / (std::string(kTempPrefix) + stem + "." + suffix);
        // The kernel applies the umask to the mode, as for any file the program makes.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            fd_ = fd;
            path_ = std::move(candidate);
            return;
        }
        if (errno != EEXIST) throw_creation_error(errno, dos_name);
    }
    throw_dos_error(DosErrorCode::kAccessDenied, dos_name);
}

TempFile::~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
}

int TempFile::close_checked() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
}

// Makes a rename durable: the folder's entry is what a crash would otherwise lose.
void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) {
        // Not every file system syncs folders; the data itself is already on disk.
    }
    ::close(fd);
}

void write_to_disk(int fd, std::string_view bytes, std::optional<std::size_t>& space_left,
                   std::string_view dos_name) {
    while (!bytes.empty()) {
        std::size_t chunk = bytes.size();
        bool space_spent = false;
        if (space_left && *space_left < chunk) {
            chunk = *space_left;
            space_spent = true;
        }
        if (chunk > 0) {
            const ssize_t n = ::write(fd, bytes.data(), chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw_dos_errno(errno, dos_name);
            }
            if (n == 0) throw_dos_error(DosErrorCode::kDiskFull, dos_name);
            const auto written = static_cast<std::size_t>(n);
            if (space_left) *space_left -= written;
            bytes.remove_prefix(written);
            if (written < chunk) continue;
        }
        if (space_spent && !bytes.empty()) throw_dos_error(DosErrorCode::kDiskFull, dos_name);
    }
}

namespace {
// Write permission for anyone but the owner: no file of the system ever has it.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
}  // namespace

mode_t creation_mode(FileAccess access) {
    return access == FileAccess::kOwnerOnly ? 0600 : 0644;
}

mode_t replacement_mode(FileAccess access, mode_t old_mode) {
    if (access == FileAccess::kOwnerOnly) return 0600;
    return old_mode & 07777 & ~kOthersWrite;
}

bool read_only(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

namespace {
// A file just made: the umask may not take the group and other bits, but an owner-only
// file must be exactly so, or not be there at all.
int made_with_access(int fd, const fs::path& host, FileAccess access, std::string_view dos_name) {
    if (access == FileAccess::kOwnerOnly && ::fchmod(fd, 0600) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(host.c_str());
        throw_dos_errno(err, dos_name);
    }
    return fd;
}
}  // namespace

int create_anew(const fs::path& host, FileAccess access, std::string_view dos_name) {
    // Someone may put a file back between the removal and the making: a few tries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat st {};
        if (::lstat(host.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) throw_dos_error(DosErrorCode::kAccessDenied, dos_name);
            if (S_ISREG(st.st_mode) && read_only(st)) {
                throw_dos_error(DosErrorCode::kAccessDenied, dos_name);
            }
            // A link goes, not what it points to; a second name goes, not the file.
            if (::unlink(host.c_str()) != 0 && errno != ENOENT) throw_dos_errno(errno, dos_name);
        } else if (errno != ENOENT) {
            throw_dos_errno(errno, dos_name);
        }
        // O_NONBLOCK keeps a FIFO made in the gap from hanging the program.
        const int fd =
            ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                   creation_mode(access));
        if (fd >= 0) {
            return made_with_access(fd, host, access, dos_name);
        }
        if (errno != EEXIST) throw_creation_error(errno, dos_name);
    }
    throw_dos_error(DosErrorCode::kAccessDenied, dos_name);
}

// Opens a file for appending, making it when missing; created tells whether it was made.
int open_for_append(const fs::path& host, FileAccess access, bool& created,
                    std::string_view dos_name) {
    created = false;
    // O_NONBLOCK keeps a FIFO from hanging the program; it means nothing for a plain file.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(host.c_str(), flags);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read_only(st)) {
                ::close(fd);
                throw_dos_error(DosErrorCode::kAccessDenied, dos_name);
            }
            return fd;
        }
        if (errno != ENOENT) throw_dos_errno(errno, dos_name);
        fd = ::open(host.c_str(), flags | O_CREAT | O_EXCL, creation_mode(access));
        if (fd >= 0) {
            created = true;
            return made_with_access(fd, host, access, dos_name);
        }
        if (errno != EEXIST) throw_creation_error(errno, dos_name);
        // Someone made it between the two opens: open it as it is now.
    }
    throw_dos_error(DosErrorCode::kAccessDenied, dos_name);
}

// The components of path below root, or nullopt when path is not inside root.
std::optional<std::vector<std::string>> components_below(const fs::path& root,
                                                         const fs::path& path) {
    std::vector<std::string> root_parts;
    for (const auto& part : root) {
        if (!part.empty()) root_parts.push_back(part.string());
    }
    std::vector<std::string> path_parts;
    for (const auto& part : path) {
        if (!part.empty()) path_parts.push_back(part.string());
    }
    if (path_parts.size() < root_parts.size()) return std::nullopt;
    if (!std::equal(root_parts.begin(), root_parts.end(), path_parts.begin())) return std::nullopt;
    return std::vector<std::string>(
        path_parts.begin() + static_cast<std::ptrdiff_t>(root_parts.size()), path_parts.end());
}

fs::path canonical_or_self(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return p;
    fs::path canon = fs::weakly_canonical(abs, ec);
    return ec ? abs : canon;
}

// The entry of folder that a DOS component (PC characters) names: among the entries whose
// PC form matches without regard to case, a file before a folder when a file is wanted,
// then the exact spelling, then the first in byte order, so the choice never depends on
// the order the host lists entries in.
std::optional<std::string> match_entry(const fs::path& folder, const std::string& dos_name,
                                       EntryKind kind) {
    auto is_folder = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_directory(p, ec);
    };
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        // A folder that may be searched but not listed still opens names spelled exactly.
        std::error_code exists_ec;
        const std::string host_name = cp437_to_utf8(dos_name);
        const fs::path exact = folder / host_name;
        if (!fs::exists(fs::symlink_status(exact, exists_ec))) return std::nullopt;
        if (kind == EntryKind::kFolderOnly && !is_folder(exact)) return std::nullopt;
        return host_name;
    }
    struct Rank {
        bool folder_for_a_file;
        bool other_spelling;
        std::string entry;
        bool operator<(const Rank& o) const {
            return std::tie(folder_for_a_file, other_spelling, entry) <
                   std::tie(o.folder_for_a_file, o.other_spelling, o.entry);
        }
    };
    std::optional<Rank> best;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string entry = it->path().filename().string();
        const std::string pc_form = utf8_to_cp437(entry);
        if (!dos_names_equal(pc_form, dos_name)) continue;
        const bool is_a_folder = is_folder(it->path());
        if (kind == EntryKind::kFolderOnly && !is_a_folder) continue;
        Rank rank{kind == EntryKind::kPreferFile && is_a_folder, pc_form != dos_name,
                  std::move(entry)};
        if (!rank.folder_for_a_file && !rank.other_spelling) return rank.entry;
        if (!best || rank < *best) best = std::move(rank);
    }
    if (!best) return std::nullopt;
    return best->entry;
}

// Hops a chain of links may take before it counts as a loop, as the kernel allows.
constexpr int kMaxLinkHops = 40;

std::optional<fs::path> follow_own_links(const fs::path& host) {
    fs::path target = host;
    for (int hops = 0;; ++hops) {
        struct stat lst {};
        if (::lstat(target.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return target;
        if (hops == kMaxLinkHops) return std::nullopt;
        std::error_code ec;
        const fs::path points_to = fs::read_symlink(target, ec);
        if (ec) return std::nullopt;
        target = points_to.is_absolute() ? points_to : target.parent_path() / points_to;
    }
}

bool leads_inside(const fs::path& host, const fs::path& drive_root) {
    const auto target = follow_own_links(host);
    if (!target) return true;
    return components_below(canonical_or_self(drive_root), canonical_or_self(*target)).has_value();
}

// The file a rewrite of host replaces: host itself, or for a link the file at the end of
// its chain. A link to a file not made yet (a dangling link) makes that file, which must
// then lie inside the drive's host folder, so that no DOS path creates a file outside.
fs::path rewrite_target(const fs::path& host, const fs::path& drive_root,
                        std::string_view dos_name) {
    fs::path target = host;
    bool through_link = false;
    for (int hops = 0;; ++hops) {
        struct stat lst {};
        if (::lstat(target.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) break;
        if (hops == kMaxLinkHops) throw_dos_errno(ELOOP, dos_name);
        std::error_code ec;
        const fs::path points_to = fs::read_symlink(target, ec);
        if (ec) throw_dos_errno(ec.value(), dos_name);
        target = points_to.is_absolute() ? points_to : target.parent_path() / points_to;
        through_link = true;
    }
    if (!through_link) return host;
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec) throw_dos_errno(ec.value(), dos_name);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) == 0) return resolved;
    if (!components_below(canonical_or_self(drive_root), resolved)) {
        throw_dos_error(DosErrorCode::kAccessDenied, dos_name);
    }
    return resolved;
}

}  // namespace vk
