/*
 * Maps DOS paths onto host folders and does the file work there. A path goes through parse(),
 * which splits it into a drive and components, then locate(), which matches these against the
 * host's entries, then a check that the result, or for a new file its folder, stays below the
 * drive's root with links followed. Only then is anything opened, replaced, renamed or removed.
 * File operations report failure as a DosError with the path as the program wrote it, while
 * queries such as canonical() and find_first() answer empty or false. Folder lookups are
 * remembered in known_, which const functions fill too.
 */
#include "platform/dos_fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/host_files.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr int kDriveC = 2;

// Tests the range before indexing, so -1 or 26 is simply not defined. Code that dereferences a
// root relies on this having been true.
bool drive_defined(const DriveMap& drives, int drive) {
    return drive >= 0 && drive < 26 && drives.roots[static_cast<std::size_t>(drive)].has_value();
}

// The DOS form of a component: the current directory's components are host entries.
std::string dos_form(const std::vector<std::string>& components, std::size_t host_known,
                     std::size_t index) {
    // Components below host_known are UTF-8 names from the host; the later ones are still the
    // caller's CP437 bytes. With host_known 2 and three components, index 2 comes back unchanged.
    return index < host_known ? utf8_to_cp437(components[index]) : components[index];
}

}  // namespace

// An unset and an empty variable both leave their letter undefined. C: falls back to the host's
// root only when no variable gave a drive, so setting D alone leaves C undefined.
DriveMap DriveMap::from_variables(const Lookup& lookup) {
    DriveMap map;
    bool any = false;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        auto value = lookup(std::string("VANTORIK_DRIVE_") + letter);
        if (!value || value->empty()) continue;
        std::error_code ec;
        fs::path root = fs::absolute(*value, ec);
        // An absolute root keeps its meaning if the process changes its working directory later;
        // if it cannot be made absolute, the value is used as given.
        map.set(letter, ec ? fs::path(*value) : root);
        any = true;
    }
    if (!any) map.set('C', "/");
    return map;
}

DriveMap DriveMap::from_environment() {
    return from_variables([](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
}

// Takes either case: 'd' becomes index 3. Setting a letter again replaces its root, and anything
// but a letter throws before roots is touched.
void DriveMap::set(char letter, std::filesystem::path root) {
    const char upper = upper_ascii(letter);
    if (upper < 'A' || upper > 'Z') {
        throw std::invalid_argument(std::string("not a drive letter: ") + letter);
    }
    roots[static_cast<std::size_t>(upper - 'A')] = std::move(root);
}

// Makes the drive whose root holds host_cwd the current one, the deepest root winning. With C at /
// and D at /home/dos, neither a link, a start in /home/dos/games finds depths 1 and 3, so D is
// current and current_dir_ is {games}. At equal depth the earlier letter stays.
DosFs::DosFs(DriveMap drives, std::filesystem::path host_cwd) : drives_(std::move(drives)) {
    const fs::path cwd = canonical_or_self(host_cwd);
    int best = -1;
    std::size_t best_depth = 0;
    for (int d = 0; d < 26; ++d) {
        if (!drive_defined(drives_, d)) continue;
        const fs::path& root = resolved_root(d);
        auto below = components_below(root, cwd);
        if (!below) continue;
        const auto depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
        if (best < 0 || depth > best_depth) {
            best = d;
            best_depth = depth;
            current_dir_ = std::move(*below);
        }
    }
    if (best >= 0) {
        current_drive_ = best;
        // Starts from the root as configured, not as resolved, because locate() builds its paths
        // from the same root and resolved_folder() compares whole paths with this list.
        fs::path folder = *drives_.roots[static_cast<std::size_t>(best)];
        current_folders_.push_back(folder);
        // folder grows by one part on each turn, so the list ends up holding the root and each
        // folder down to the current one.
        for (const std::string& part : current_dir_) current_folders_.push_back(folder /= part);
        return;
    }
    // No drive holds the working directory: start at the root of C:, or of the first defined
    // drive. With no drive defined, C stays current and parse() refuses it.
    current_dir_.clear();
    current_drive_ = kDriveC;
    if (drive_defined(drives_, kDriveC)) return;
    for (int d = 0; d < 26; ++d) {
        if (drive_defined(drives_, d)) {
            current_drive_ = d;
            return;
        }
    }
}

// Works on the text alone; components are not looked up on the host. On failure the reason goes to
// why, which may be null. In C:\GAMES the path "..\DATA\X.TXT" starts as {GAMES}, drops that at
// "..", and ends as {DATA, X.TXT} with host_known 0.
std::optional<DosFs::Parsed> DosFs::parse(std::string_view dos_path, DosErrorCode* why) const {
    auto fail = [why](DosErrorCode code) -> std::optional<Parsed> {
        if (why != nullptr) *why = code;
        return std::nullopt;
    };
    if (has_control_byte(dos_path)) return fail(DosErrorCode::kBadFileName);
    Parsed p;
    p.drive = current_drive_;
    if (dos_path.size() >= 2 && dos_path[1] == ':') {
        const char letter = upper_ascii(dos_path[0]);
        if (letter < 'A' || letter > 'Z') return fail(DosErrorCode::kPathNotFound);
        p.drive = letter - 'A';
        dos_path.remove_prefix(2);
    }
    // Tested after the drive prefix is cut off, so C:\X is absolute and C:X is relative.
    const bool absolute = !dos_path.empty() && is_path_separator(dos_path.front());
    // Only the current drive has a current directory below its root.
    if (!absolute && p.drive == current_drive_) {
        p.components = current_dir_;
        p.host_known = current_dir_.size();
    }

    std::size_t start = 0;
    // Runs once more when start equals the size; the empty part found there is skipped, as are
    // those from doubled or trailing separators. A path of just "C:" therefore gives the current
    // directory or the drive's root.
    while (start <= dos_path.size()) {
        std::size_t end = start;
        while (end < dos_path.size() && !is_path_separator(dos_path[end])) ++end;
        std::string part(dos_path.substr(start, end - start));
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root ".." has no effect, so a path cannot climb out of its drive by text.
            if (!p.components.empty()) p.components.pop_back();
            // Once one of the current directory's own parts is popped, whatever is pushed in its
            // place is typed DOS text. Without lowering host_known it would be taken for a host
            // name and skip the matching in locate().
            p.host_known = std::min(p.host_known, p.components.size());
            continue;
        }
        // DOS drops trailing dots ("FILE." is FILE); a name of dots alone names nothing,
        // and must never reach the host, where "..." would still be a plain name but
        // a stripped one would climb.
        while (!part.empty() && part.back() == '.') part.pop_back();
        if (part.empty()) return fail(DosErrorCode::kPathNotFound);
        p.components.push_back(std::move(part));
    }
    // Must come before root_is_folder(), which dereferences the root.
    if (!drive_defined(drives_, p.drive)) return fail(DosErrorCode::kPathNotFound);
    if (!root_is_folder(p.drive)) return fail(DosErrorCode::kPathNotFound);
    return p;
}

// Asks the host once per drive and keeps the answer, a negative one included; an error while
// asking counts as no folder. The drive must be defined.
bool DosFs::root_is_folder(int drive) const {
    auto& known = known_.root_is_folder[static_cast<std::size_t>(drive)];
    if (!known) {
        std::error_code ec;
        known = fs::is_directory(*drives_.roots[static_cast<std::size_t>(drive)], ec);
    }
    return *known;
}

// Resolves the root on first use, for a defined drive only. The reference points into known_, so
// it must not be held across anything that clears that cache.
const fs::path& DosFs::resolved_root(int drive) const {
    auto& known = known_.resolved_root[static_cast<std::size_t>(drive)];
    if (!known) known = canonical_or_self(*drives_.roots[static_cast<std::size_t>(drive)]);
    return *known;
}

// Empty when folder is not a directory. Only the folders on the way to the current directory are
// remembered, since relative paths pass through them again and again; other folders and negative
// answers are looked up afresh on each call.
std::optional<fs::path> DosFs::resolved_folder(const fs::path& folder) const {
    if (auto known = known_.resolved.find(folder); known != known_.resolved.end()) {
        return known->second;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    fs::path resolved = canonical_or_self(folder);
    if (std::find(current_folders_.begin(), current_folders_.end(), folder) !=
        current_folders_.end()) {
        known_.resolved.emplace(folder, resolved);
    }
    return resolved;
}

bool DosFs::leads_inside_drive(const fs::path& host, int drive) const {
    const auto target = follow_own_links(host);
    if (!target) return true;
    // No link itself, the target is where its folder resolves to, with its name.
    const fs::path name = target->filename();
    std::optional<fs::path> folder;
    // An empty name, "." or ".." cannot simply be joined to a resolved parent, so those go through
    // the full resolution below, as does a path whose parent is not a folder. For the rest the
    // parent's answer may come from the cache.
    if (!name.empty() && name != "." && name != "..")
        folder = resolved_folder(target->parent_path());
    const fs::path resolved = folder ? *folder / name : canonical_or_self(*target);
    return components_below(resolved_root(drive), resolved).has_value();
}

// For callers that report by exception: the reason parse() gives becomes the code of the DosError.
DosFs::Parsed DosFs::parse_file_path(std::string_view dos_path) const {
    DosErrorCode why = DosErrorCode::kPathNotFound;
    auto p = parse(dos_path, &why);
    if (!p) throw_dos_error(why, dos_path);
    return std::move(*p);
}

// Walks down from the drive's root, looking up each typed component in the folder reached so far.
// All but the last must be existing folders; with Want::kFile the last may be missing, and the
// path it would have is returned. An empty component list gives the root itself even then, which
// is why the functions that write or remove files refuse such a path first.
std::optional<std::filesystem::path> DosFs::locate(const Parsed& p, Want last_is) const {
    if (!drive_defined(drives_, p.drive)) return std::nullopt;
    fs::path host = *drives_.roots[static_cast<std::size_t>(p.drive)];
    for (std::size_t i = 0; i < p.components.size(); ++i) {
        const std::string& part = p.components[i];
        const bool last = i + 1 == p.components.size();
        const bool folder_wanted = !last || last_is == Want::kFolder;
        if (i < p.host_known) {
            // The current directory's own entries: already the host's spelling.
            host /= part;
            // After the first time this is normally answered from known_, as host is then one of
            // current_folders_.
            if (folder_wanted && !resolved_folder(host)) return std::nullopt;
            continue;
        }
        // A wildcard names no single entry. Host-known parts never get here, so a current
        // directory with such a character in its own name still works.
        if (has_wildcard(part)) return std::nullopt;
        const EntryKind kind = folder_wanted ? EntryKind::kFolderOnly : EntryKind::kPreferFile;
        if (auto entry = match_entry(host, part, kind)) {
            host /= *entry;
        } else if (!folder_wanted) {
            // Nothing matches, so the name is kept as typed: the spelling a new file will get.
            host /= cp437_to_utf8(part);
        } else {
            return std::nullopt;
        }
    }
    return host;
}

// Built from parse() alone, so the file need not exist and the typed case is kept: in C:\GAMES,
// "a.txt" gives C:\GAMES\a.txt. Only a root ends in a backslash.
std::optional<std::string> DosFs::canonical(std::string_view dos_path) const {
    auto p = parse(dos_path);
    if (!p) return std::nullopt;
    std::string s(1, static_cast<char>('A' + p->drive));
    s += ":";
    if (p->components.empty()) return s + "\\";
    for (std::size_t i = 0; i < p->components.size(); ++i) {
        s += "\\" + dos_form(p->components, p->host_known, i);
    }
    return s;
}

std::string DosFs::current_directory() const {
    std::string s(1, static_cast<char>('A' + current_drive_));
    s += ":";
    if (current_dir_.empty()) return s + "\\";
    for (const auto& part : current_dir_) s += "\\" + utf8_to_cp437(part);
    return s;
}

// The file itself may be missing, but a missing folder on the way, a wildcard or a target outside
// the drive gives an empty result.
std::optional<std::filesystem::path> DosFs::host_path(std::string_view dos_path) const {
    auto p = parse(dos_path);
    if (!p) return std::nullopt;
    auto host = locate(*p, Want::kFile);
    if (host && !leads_inside_drive(*host, p->drive)) return std::nullopt;
    return host;
}

void DosFs::keep_inside(const std::filesystem::path& host, int drive,
                        std::string_view dos_path) const {
    if (!leads_inside_drive(host, drive)) throw_dos_error(DosErrorCode::kAccessDenied, dos_path);
}

// Tells whether at least one regular file matches. Errors of any kind, exceptions included, count
// as not found.
bool DosFs::find_first(std::string_view pattern) const {
    try {
        auto p = parse(pattern);
        if (!p || p->components.empty()) return false;
        // Taken before the component is popped and in CP437, the form the host names are converted
        // to for matching.
        const std::string last = dos_form(p->components, p->host_known, p->components.size() - 1);
        p->components.pop_back();
        p->host_known = std::min(p->host_known, p->components.size());
        auto folder = locate(*p, Want::kFolder);
        if (!folder) return false;
        const int drive = p->drive;
        // A link to a file outside the drive leads nowhere a DOS path may go.
        auto is_normal_file = [this, drive](const fs::path& entry) {
            std::error_code ec;
            return fs::is_regular_file(fs::status(entry, ec)) && leads_inside_drive(entry, drive);
        };
        std::error_code ec;
        fs::directory_iterator it(*folder, ec);
        // A folder that cannot be listed may still let a known name through, so a name without
        // wildcards is tried directly, spelt as typed.
        if (ec) return !has_wildcard(last) && is_normal_file(*folder / cp437_to_utf8(last));
        // Host dot files are the hidden files of this disk; attribute 0 never finds them.
        const bool wants_dot_files = last.front() == '.';
        // increment(ec) reports a failed step through ec where ++ would throw.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) return false;
            const std::string name = it->path().filename().string();
            if (name.front() == '.' && !wants_dot_files) continue;
            // The name is compared first, so only matching entries cost a status call and a link
            // check.
            if (wildcard_match(last, utf8_to_cp437(name)) && is_normal_file(it->path())) {
                return true;
            }
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// Reads from fd into content until the end of the file or until content holds most + 1
// bytes, whichever comes first.
void read_up_to(int fd, std::string& content, std::size_t most, std::string_view dos_path) {
    char buf[65536];
    while (content.size() <= most) {
        // Asks for one byte beyond the limit, so the caller can tell a file of exactly most bytes
        // from a longer one: with most 100 and 90 bytes read, 11 are requested.
        const std::size_t want = std::min(sizeof buf, most + 1 - content.size());
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            // A signal interrupted the read before any data came; nothing is lost by asking again.
            if (errno == EINTR) continue;
            throw_dos_error(DosErrorCode::kDeviceIoError, dos_path);
        }
        if (n == 0) break;
        content.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace

// Hands the callback an open descriptor at offset 0 and the size fstat() saw. The guard owns the
// descriptor, so the callback must neither close nor keep it. The size is a snapshot: the file may
// change while it is being read.
void DosFs::read_with(std::string_view dos_path,
                      const std::function<void(int fd, std::uint64_t size)>& read) const {
    const Parsed p = parse_file_path(dos_path);
    auto host = locate(p, Want::kFile);
    if (!host) throw_dos_error(DosErrorCode::kPathNotFound, dos_path);
    keep_inside(*host, p.drive, dos_path);
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before the type could be tested.
    // The test is made on the descriptor, so it concerns the very file that is read.
    FdGuard fd(::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) throw_dos_errno(errno, dos_path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw_dos_errno(errno, dos_path);
    if (!S_ISREG(st.st_mode)) throw_dos_error(DosErrorCode::kAccessDenied, dos_path);
    read(fd.get(), static_cast<std::uint64_t>(st.st_size));
}

// A file longer than kMostReadWhole is reported as kInvalidData rather than cut short.
std::string DosFs::read_file(std::string_view dos_path) const {
    auto content = read_file_within(dos_path, kMostReadWhole);
    if (!content) throw_dos_error(DosErrorCode::kInvalidData, dos_path);
    return std::move(*content);
}

// An empty result means only that the file is longer than most; failures to open or read throw.
std::optional<std::string> DosFs::read_file_within(std::string_view dos_path,
                                                   std::size_t most) const {
    std::optional<std::string> result;
    read_with(dos_path, [&](int fd, std::uint64_t size) {
        if (size > most) return;
        std::string content;
        content.reserve(static_cast<std::size_t>(size));
        read_up_to(fd, content, most, dos_path);
        // Tested again after reading, because the file may have grown past the limit since its
        // size was taken.
        if (content.size() <= most) result = std::move(content);
    });
    return result;
}

std::string DosFs::read_file_tail(std::string_view dos_path, std::size_t most) const {
    std::string content;
    read_with(dos_path, [&](int fd, std::uint64_t size) {
        // With 1000 bytes and most 300, reading starts at 700; a file of 300 or fewer is read from
        // its beginning.
        const std::uint64_t from = size > most ? size - most : 0;
        if (from > 0 && ::lseek(fd, static_cast<off_t>(from), SEEK_SET) < 0) {
            throw_dos_errno(errno, dos_path);
        }
        content.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, most)));
        read_up_to(fd, content, most, dos_path);
        // If the file grew meanwhile, read_up_to() brings most + 1 bytes; the extra one goes from
        // the front.
        if (content.size() > most) content.erase(0, content.size() - most);
    });
    return content;
}

// Writes the new content to a temporary in the target's folder and renames it over the target, so
// a reader finds either the old content or the new, and a failure before the rename leaves the old
// file as it was. The temporary has to share the folder because a rename cannot cross file
// systems.
void DosFs::rewrite_file(std::string_view dos_path, std::string_view content, FileAccess access) {
    slow_step();
    const Parsed p = parse_file_path(dos_path);
    if (p.components.empty()) throw_dos_error(DosErrorCode::kPathNotFound, dos_path);
    auto located = locate(p, Want::kFile);
    if (!located) throw_dos_error(DosErrorCode::kPathNotFound, dos_path);
    keep_inside(*located, p.drive, dos_path);
    // A link stays a link: the file it points to is the one replaced.
    const fs::path target =
        rewrite_target(*located, *drives_.roots[static_cast<std::size_t>(p.drive)], dos_path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) throw_dos_error(DosErrorCode::kAccessDenied, dos_path);
    // The rename would replace a read-only file as well; DOS refuses to write one.
    if (exists && read_only(st)) throw_dos_error(DosErrorCode::kAccessDenied, dos_path);

    remove_stale_temporaries(target.parent_path(), target.filename().string());
    // While a file is being replaced, the temporary stays private to its owner until fchmod()
    // below gives it the final mode.
    const mode_t mode = exists ? 0600 : creation_mode(access);
    TempFile temp(target.parent_path(), target.filename().string(), mode, dos_path);
    if (exists || access == FileAccess::kOwnerOnly) {
        // An owner-only file (the setup file, the passwords) copied in by hand or left
        // by an older version may have been readable by others, and any file writable by
        // them: the new one is neither.
        const mode_t wanted = exists ? replacement_mode(access, st.st_mode) : 0600;
        // Unlike the mode given at creation, fchmod() is not reduced by the umask.
        if (::fchmod(temp.fd(), wanted) != 0) throw_dos_errno(errno, dos_path);
    }
    write_to_disk(temp.fd(), content, faults_.full_after_bytes, dos_path);
    // The data must be on disk before the rename; otherwise a crash could leave the name pointing
    // at incomplete content. close() is checked as well, since some file systems report a write
    // error only there.
    if (::fsync(temp.fd()) != 0) throw_dos_errno(errno, dos_path);
    if (const int err = temp.close_checked(); err != 0) throw_dos_errno(err, dos_path);
    if (::rename(temp.path().c_str(), target.c_str()) != 0) throw_dos_errno(errno, dos_path);
    // Only a successful rename gets here; each throw above leaves temp uncommitted.
    temp.committed();
    sync_folder(target.parent_path());
}

// The common first step of append, touch and delete: a path that names something below a root and
// stays inside the drive. The file need not exist yet.
std::filesystem::path DosFs::host_file(std::string_view dos_path) const {
    const Parsed p = parse_file_path(dos_path);
    if (p.components.empty()) throw_dos_error(DosErrorCode::kPathNotFound, dos_path);
    auto host = locate(p, Want::kFile);
    if (!host) throw_dos_error(DosErrorCode::kPathNotFound, dos_path);
    keep_inside(*host, p.drive, dos_path);
    return *host;
}

// Appends all of content or, as far as the host allows, none of it: the old length is noted before
// writing, and a failed write, sync or close is taken back before the error goes on.
void DosFs::append_file(std::string_view dos_path, std::string_view content, FileAccess access) {
    slow_step();
    // A countdown for tests: set to 2, the first append passes and the second fails as a full disk
    // before the file is opened. It then clears itself.
    if (faults_.failing_append && --*faults_.failing_append == 0) {
        faults_.failing_append.reset();
        throw_dos_error(DosErrorCode::kDiskFull, dos_path);
    }
    const std::filesystem::path host = host_file(dos_path);

    bool created = false;
    FdGuard fd(open_for_append(host, access, created, dos_path));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw_dos_errno(errno, dos_path);
    if (!S_ISREG(st.st_mode)) throw_dos_error(DosErrorCode::kAccessDenied, dos_path);
    // Another name of the file may lie anywhere on the host: an append would reach it.
    if (st.st_nlink > 1) throw_dos_error(DosErrorCode::kAccessDenied, dos_path);
    // Has to be read before the first write, as undo() cuts the file back to this length.
    const off_t old_size = st.st_size;

    // Takes back whatever part of content reached the file.
    auto undo = [&](int open_fd) {
        // A file this call created is removed again. One that was there is shortened through its
        // descriptor while that is open, or by name when -1 says it has been closed.
        if (created) {
            ::unlink(host.c_str());
        } else if (open_fd >= 0 ? ::ftruncate(open_fd, old_size) != 0
                                : ::truncate(host.c_str(), old_size) != 0) {
            // Nothing more can be done; the error being reported is the one that matters.
        }
    };
    try {
        write_to_disk(fd.get(), content, faults_.full_after_bytes, dos_path);
        // Inside the try block, so that a failed sync is undone like a failed write.
        if (::fsync(fd.get()) != 0) throw_dos_errno(errno, dos_path);
    } catch (const DosError&) {
        undo(fd.get());
        throw;
    }
    if (const int err = fd.close_checked(); err != 0) {
        undo(-1);
        throw_dos_errno(err, dos_path);
    }
}

// Opens for appending and closes without writing, so a missing file is created and an existing one
// keeps its content.
void DosFs::touch_file(std::string_view dos_path, FileAccess access) {
    const std::filesystem::path host = host_file(dos_path);
    bool created = false;
    FdGuard fd(open_for_append(host, access, created, dos_path));
    if (const int err = fd.close_checked(); err != 0) throw_dos_errno(err, dos_path);
}

// Does not go through host_file(), whose check would follow a link standing at the name.
int DosFs::create_new_file(std::string_view dos_path, FileAccess access) {
    const Parsed p = parse_file_path(dos_path);
    if (p.components.empty()) throw_dos_error(DosErrorCode::kPathNotFound, dos_path);
    auto host = locate(p, Want::kFile);
    if (!host) throw_dos_error(DosErrorCode::kPathNotFound, dos_path);
    // What stands at the name is removed, never followed: only its folder must be inside.
    keep_inside(host->parent_path(), p.drive, dos_path);
    return create_anew(*host, access, dos_path);
}

void DosFs::delete_file(std::string_view dos_path) {
    slow_step();
    forget_folders();
    const std::filesystem::path host = host_file(dos_path);
    struct stat st {};
    // lstat() looks at the entry itself, as unlink() does: a link is removed and its target stays,
    // and a link to a folder is not refused as a folder.
    if (::lstat(host.c_str(), &st) != 0) throw_dos_errno(errno, dos_path);
    if (S_ISDIR(st.st_mode)) throw_dos_error(DosErrorCode::kAccessDenied, dos_path);
    if (::unlink(host.c_str()) != 0) throw_dos_errno(errno, dos_path);
}

// Never replaces another file: an existing target is accepted only when it is the source itself
// under a different case. Both paths are parsed and their drives compared before either is looked
// up.
void DosFs::rename_file(std::string_view from, std::string_view to) {
    slow_step();
    forget_folders();
    // Counts down like failing_append: set to 1, the very next rename is refused.
    if (faults_.failing_rename && --*faults_.failing_rename == 0) {
        faults_.failing_rename.reset();
        throw_dos_error(DosErrorCode::kAccessDenied, to);
    }
    const Parsed pf = parse_file_path(from);
    if (pf.components.empty()) throw_dos_error(DosErrorCode::kPathNotFound, from);
    const Parsed pt = parse_file_path(to);
    if (pt.components.empty()) throw_dos_error(DosErrorCode::kPathNotFound, to);
    // DOS renames within one drive only; moving between drives is refused.
    if (pf.drive != pt.drive) throw_dos_error(DosErrorCode::kAccessDenied, to);
    auto source = locate(pf, Want::kFile);
    if (!source) throw_dos_error(DosErrorCode::kPathNotFound, from);
    keep_inside(*source, pf.drive, from);
    struct stat src_st {};
    // locate() also returns a path for a missing file, so this is where an absent source is
    // noticed. A link is renamed itself, not what it points to.
    if (::lstat(source->c_str(), &src_st) != 0) throw_dos_errno(errno, from);
    auto target = locate(pt, Want::kFile);
    if (!target) throw_dos_error(DosErrorCode::kPathNotFound, to);
    keep_inside(*target, pt.drive, to);

    struct stat dst_st {};
    if (::lstat(target->c_str(), &dst_st) == 0) {
        // The same file under another spelling: only the case of its name changes.
        const bool same_file =
            dst_st.st_dev == src_st.st_dev && dst_st.st_ino == src_st.st_ino &&
            target->parent_path() == source->parent_path() &&
            dos_names_equal(target->filename().string(), source->filename().string());
        // Sharing an inode is not enough: a hard link with a different name or in another folder
        // is still an existing target. For README.TXT to Readme.txt, locate() finds README.TXT
        // itself, and the target is then respelt below.
        if (!same_file) throw_dos_error(DosErrorCode::kAccessDenied, to);
        *target = target->parent_path() /
                  cp437_to_utf8(dos_form(pt.components, pt.host_known, pt.components.size() - 1));
        // The spelling is already the one asked for, so there is nothing to rename.
        if (*target == *source) return;
    }
    // RENAME_NOREPLACE closes the gap between the test above and the rename.
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) != 0) {
        // EINVAL or ENOSYS means the file system or the kernel does not offer RENAME_NOREPLACE;
        // plain rename() takes over, with the lstat() test above as the only check. Any other
        // error, such as EEXIST for a target that has just appeared, is reported.
        if (errno != EINVAL && errno != ENOSYS) throw_dos_errno(errno, to);
        if (::rename(source->c_str(), target->c_str()) != 0) throw_dos_errno(errno, to);
    }
    sync_folder(target->parent_path());
}

}  // namespace vk
