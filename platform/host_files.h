#pragma once
// The host file system under the DOS drives: descriptors closed on every way out, the
// temporary file a rewrite writes beside its target, writes that meet a full disk,
// durable renames, creation modes, opening for appending, and the lookups that keep a DOS
// path inside its drive's host folder (case-insensitive entry matching, links followed).
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_access.h"

namespace vk {

// Closes the descriptor when the operation leaves early.
class FdGuard {
  public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard();
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error a late write-back may bring (ENOSPC on some systems).
    int close_checked();

  private:
    int fd_;
};

// The new file beside the one being replaced: removed again unless it was renamed over.
class TempFile {
  public:
    // Made in folder under a fresh name from target_name; errors are thrown for dos_name.
    TempFile(const std::filesystem::path& folder, const std::string& target_name, mode_t mode,
             std::string_view dos_name);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    int close_checked();
    void committed() { committed_ = true; }

  private:
    int fd_ = -1;
    std::filesystem::path path_;
    bool committed_ = false;
};

// Removes what a rewrite of target_name cut short left in folder: the temporary files a
// kill or a power cut between their making and their rename leaves behind. Only plain
// files of the temporaries' own name form go.
void remove_stale_temporaries(const std::filesystem::path& folder, const std::string& target_name);

// Makes a rename durable: the folder's entry is what a crash would otherwise lose.
void sync_folder(const std::filesystem::path& folder);

// Writes all of bytes to fd, or throws the DosError for dos_name. space_left, when set, is
// the disk space a test leaves (counted down as bytes go): the part that fits is really
// written, so that the callers' clean-up meets the same half-written file as after a real
// full disk, and then the write is "Disk full".
void write_to_disk(int fd, std::string_view bytes, std::optional<std::size_t>& space_left,
                   std::string_view dos_name);

// The mode a new file is made with: owner-only files 0600, the others 0644. The kernel
// takes the umask off as well, but no umask makes a file of the system writable by others.
mode_t creation_mode(FileAccess access);
// The mode a rewritten file gets from the one it replaces: 0600 for an owner-only file,
// otherwise the old mode without write permission for the group and others.
mode_t replacement_mode(FileAccess access, mode_t old_mode);

// A file without its owner's write permission is read-only, as the DOS attribute makes
// it: no writer changes it, whoever runs the program (the superuser passes the host's
// own permission checks, so they cannot tell).
bool read_only(const struct stat& st);

// Makes a new, empty file at host, open for writing: whatever stands at the name (an
// older file, a link, a second name of another file) is removed first, and the file is
// then made exclusively, so nothing is ever opened through a link. A folder, or a plain
// file that is read-only, at the name is "Access denied".
int create_anew(const std::filesystem::path& host, FileAccess access, std::string_view dos_name);

// Opens a file for appending, making it when missing; created tells whether it was made.
// A read-only file is "Access denied".
int open_for_append(const std::filesystem::path& host, FileAccess access, bool& created,
                    std::string_view dos_name);

// The components of path below root, or nullopt when path is not inside root.
std::optional<std::vector<std::string>> components_below(const std::filesystem::path& root,
                                                         const std::filesystem::path& path);

// The absolute, resolved form of p as far as it exists; p itself when even that fails.
std::filesystem::path canonical_or_self(const std::filesystem::path& p);

// What a looked-up component must be: a file operation prefers a file, where a folder
// holds a file and a folder of the same name, as find-first reports the file; a folder on
// the way must be a folder.
enum class EntryKind { kPreferFile, kFolderOnly };

// The entry of folder that a DOS component (PC characters) names: among the entries whose
// PC form matches without regard to case, a file before a folder when a file is wanted,
// then the exact spelling, then the first in byte order, so the choice never depends on
// the order the host lists entries in.
std::optional<std::string> match_entry(const std::filesystem::path& folder,
                                       const std::string& dos_name, EntryKind kind);

// True when what host leads to, links followed (those on the way and the file's own, a
// dangling one too), lies inside the drive's host folder. A link may point anywhere on the
// host, but no DOS path may reach outside its drive through one.
bool leads_inside(const std::filesystem::path& host, const std::filesystem::path& drive_root);
// Where host leads once its own links are followed (those on the way are not); nullopt
// for a loop or a link that cannot be read, which lead nowhere: the operation itself then
// fails with the host's error.
std::optional<std::filesystem::path> follow_own_links(const std::filesystem::path& host);

// The file a rewrite of host replaces: host itself, or for a link the file at the end of
// its chain. A link to a file not made yet (a dangling link) makes that file, which must
// then lie inside the drive's host folder, so that no DOS path creates a file outside.
std::filesystem::path rewrite_target(const std::filesystem::path& host,
                                     const std::filesystem::path& drive_root,
                                     std::string_view dos_name);

}  // namespace vk
