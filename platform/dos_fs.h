#pragma once
// DOS drives on host folders. A DOS path is canonicalised against its drive first
// ("." and ".." resolved, ".." stopping at the root), then joined to the drive's host
// folder, each component matched case-insensitively against the folder's entries, so
// no DOS path ever reaches outside its drive. Errors are thrown as DosError.
// DOS names are bytes of the PC character set (code page 437) and host names are UTF-8:
// a name is converted where it meets the host, and host entries are compared in their
// PC form. A name holding a control byte (below 20h) is "Bad file name".
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file_access.h"

namespace vk {

// Host root folder of each drive letter A to Z (index 0 = A).
struct DriveMap {
    std::array<std::optional<std::filesystem::path>, 26> roots;

    // From VANTORIK_DRIVE_A ... VANTORIK_DRIVE_Z; with none set, C: is the host root "/".
    static DriveMap from_environment();
    // The same from any source of variable values (nullopt: not set), so that a test
    // need not change the process environment.
    using Lookup = std::function<std::optional<std::string>(const std::string& name)>;
    static DriveMap from_variables(const Lookup& lookup);
    void set(char letter, std::filesystem::path root);
};

// Faults a test can set to see that nothing is lost when the disk fails.
struct DiskFaults {
    // Writes fail with "Disk full" once this many more bytes have been written.
    std::optional<std::size_t> full_after_bytes;
    // The rename this many renames from now (1: the next one) fails with "Access denied",
    // and only that one.
    std::optional<int> failing_rename;
    // The append this many appends from now (1: the next one) fails with "Disk full" and
    // writes nothing, and only that one: a disk that was full for a moment.
    std::optional<int> failing_append;
};

class DosFs {
  public:
    // host_cwd decides the current DOS drive and directory: the deepest drive whose
    // host folder holds it, and the folder's place below that root.
    DosFs(DriveMap drives, std::filesystem::path host_cwd);

    // "C:\VANT\VK5-S001" for "VK5-S001" when the current directory is C:\VANT; the
    // components keep the case the program wrote. nullopt when the drive does not exist.
    std::optional<std::string> canonical(std::string_view dos_path) const;
    // The current directory in DOS form, e.g. "C:\VANT".
    std::string current_directory() const;

    // The host path a DOS path names: existing components matched without regard to
    // case, a missing last component taken as written. Where a folder holds both a folder
    // and a file of the name, the file is the one a file operation means (as find_first
    // reports it). nullopt when the drive or a folder on the way does not exist, or when
    // the path leads out of its drive's host folder through a host link.
    std::optional<std::filesystem::path> host_path(std::string_view dos_path) const;
    // The host file a file operation works on. Throws "Bad file name" or "Path not found"
    // when the path names none, and "Access denied" when it leads out of its drive's host
    // folder through a host link (to a file or a folder, existing or not): no file
    // operation ever reaches outside a drive.
    std::filesystem::path host_file(std::string_view dos_path) const;

    // DOS find-first with attribute 0: true when a normal file (a regular file, or a
    // link to one) matches; "*" and "?" match as DOS wildcards in the last component.
    bool find_first(std::string_view pattern) const;

    // Whole-file operations. Reading an absent file is "File not found".
    // No read holds more of a file than it is told to, so a file of any size (a sparse
    // file of gigabytes in place of a small one) costs no more than the reader allows.
    // read_file takes a file of up to kMostReadWhole bytes; a larger one is "Invalid
    // data", found before anything is read.
    static constexpr std::size_t kMostReadWhole = std::size_t{16} << 20;
    std::string read_file(std::string_view dos_path) const;
    // The whole file when it holds at most `most` bytes, else nullopt (also for a file
    // that grows beyond that while it is read).
    std::optional<std::string> read_file_within(std::string_view dos_path, std::size_t most) const;
    // The file's last `most` bytes, or all of it when it is shorter.
    std::string read_file_tail(std::string_view dos_path, std::size_t most) const;
    // Replaces a file by writing a new one beside it and renaming it over, so a crash or
    // a full disk leaves the old file whole; temporary files an earlier rewrite of the
    // same file left behind (killed between writing and renaming) are removed first. An
    // existing file keeps its permissions, without write permission for others, except
    // that an owner-only file is always left readable and writable by its owner alone; one
    // without its owner's write permission (read-only) is "Access denied", as DOS refuses
    // it, whoever runs the program. A link stays a link: the file it points to is
    // replaced, or made when it is not there yet, as long as it lies inside the drive.
    void rewrite_file(std::string_view dos_path, std::string_view content,
                      FileAccess access = FileAccess::kShared);
    // Appends all of content or, when the write fails, nothing. The file keeps its mode. A
    // read-only file is "Access denied", and so is one that has other names (hard links),
    // since writing it in place would change a file that may lie outside every drive.
    void append_file(std::string_view dos_path, std::string_view content,
                     FileAccess access = FileAccess::kShared);
    // Opens for appending and closes again: creates an empty file when none exists. A
    // read-only file is "Access denied".
    void touch_file(std::string_view dos_path, FileAccess access = FileAccess::kShared);
    // A new, empty file of the name, open for writing; the descriptor is the caller's to
    // close. What stood at the name (an older file, a link wherever it points, another
    // name of some file) is removed first, and never opened: the file is made exclusively.
    // Only the folder must lie inside the drive. A read-only file or a folder at the name
    // is "Access denied".
    int create_new_file(std::string_view dos_path, FileAccess access = FileAccess::kShared);
    void delete_file(std::string_view dos_path);
    // DOS rename within a drive; throws on failure.
    void rename_file(std::string_view from, std::string_view to);

    DiskFaults& faults() { return faults_; }

    // Runs first in every operation that changes a file, a step that may take time (a
    // rewrite, an append, a delete, a rename). The PC shows what a program writes to the
    // screen at once; the machine sends its screen here, so that what the program shows
    // during the step ("Saving VANTORIK Setup") is seen.
    void before_slow_step(std::function<void()> step) { before_slow_step_ = std::move(step); }

  private:
    struct Parsed {
        int drive = -1;                       // 0 = A
        std::vector<std::string> components;  // canonical, below the drive root
        // The first host_known components are the current directory's host entries, taken
        // as they are; the rest are the DOS names the program wrote.
        std::size_t host_known = 0;
    };
    // What the last component must be: a file operation prefers a file and may name one
    // not yet made; a folder must exist.
    enum class Want { kFile, kFolder };
    // nullopt for a path that names nothing; why then tells the DOS error.
    std::optional<Parsed> parse(std::string_view dos_path, DosErrorCode* why = nullptr) const;
    // The path of a file operation: throws "Bad file name" or "Path not found".
    Parsed parse_file_path(std::string_view dos_path) const;
    std::optional<std::filesystem::path> locate(const Parsed& p, Want last) const;
    // Throws "Access denied" when host leads out of the drive's host folder.
    void keep_inside(const std::filesystem::path& host, int drive, std::string_view dos_path) const;
    // True when host, its own links followed, lies inside the drive's host folder.
    bool leads_inside_drive(const std::filesystem::path& host, int drive) const;

    // What the program has found out about its drives' host folders, kept while it runs:
    // the roots resolved (links followed) and whether they are folders, and the folders of
    // the current directory, which nearly every file operation passes through, with their
    // resolved form. Other folders are looked at afresh each time. The program's own
    // renames and deletes forget it all, since they may change a folder.
    struct KnownFolders {
        std::array<std::optional<bool>, 26> root_is_folder;
        std::array<std::optional<std::filesystem::path>, 26> resolved_root;
        std::map<std::filesystem::path, std::filesystem::path> resolved;
    };
    bool root_is_folder(int drive) const;
    const std::filesystem::path& resolved_root(int drive) const;
    // The resolved form of an existing host folder; nullopt when it is no folder.
    // Remembered for the folders of the current directory's way down from its root.
    std::optional<std::filesystem::path> resolved_folder(const std::filesystem::path& folder) const;
    void forget_folders() const { known_ = KnownFolders{}; }
    // Opens the regular file a read names and hands its descriptor and size to read,
    // closing it afterwards.
    void read_with(std::string_view dos_path,
                   const std::function<void(int fd, std::uint64_t size)>& read) const;

    DriveMap drives_;
    int current_drive_ = 2;
    std::vector<std::string> current_dir_;                // host entries below the drive's root
    std::vector<std::filesystem::path> current_folders_;  // the root, then each folder down
    void slow_step() const {
        if (before_slow_step_) before_slow_step_();
    }

    DiskFaults faults_;
    std::function<void()> before_slow_step_;
    mutable KnownFolders known_;
};

}  // namespace vk
