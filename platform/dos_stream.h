#pragma once
// Files read or written a piece at a time, for files too large to hold whole: one open
// file per stream while it is used. Errors are thrown as DosError, as DosFs throws them,
// and the disk's fault settings apply to what a stream writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_fs.h"

namespace vk {

// Whether a stream opens a file through a link standing at its name.
enum class LinkUse {
    kFollow,  // a link inside the drive names the file it points to
    kRefuse,  // "Access denied": a file this program made itself is read only as it made it
};

// Reads a file from its start. Opening an absent file is "File not found".
class DosReadStream {
  public:
    DosReadStream(const DosFs& disk, std::string_view dos_path, LinkUse links = LinkUse::kFollow);
    ~DosReadStream();
    DosReadStream(DosReadStream&& other) noexcept;
    DosReadStream& operator=(DosReadStream&& other) noexcept;
    DosReadStream(const DosReadStream&) = delete;
    DosReadStream& operator=(const DosReadStream&) = delete;

    // Up to size bytes into buf; 0 at the end of the file.
    std::size_t read(char* buf, std::size_t size);
    // Passes over the next `bytes` bytes without reading them.
    void skip(std::uint64_t bytes);
    const std::string& name() const { return name_; }

  private:
    int fd_ = -1;
    std::string name_;
};

// Creates a file empty, replacing whatever stood at the name (see DosFs::create_new_file:
// a link there is removed, never written through), and writes it in order.
// Nothing is synced on the way: a file every run rebuilds needs no flush to the disk, and
// a file that is to replace the owner's data is synced once by sync() before it does.
class DosWriteStream {
  public:
    DosWriteStream(DosFs& disk, std::string_view dos_path, FileAccess access = FileAccess::kShared);
    ~DosWriteStream();
    DosWriteStream(DosWriteStream&& other) noexcept;
    DosWriteStream& operator=(DosWriteStream&& other) noexcept;
    DosWriteStream(const DosWriteStream&) = delete;
    DosWriteStream& operator=(const DosWriteStream&) = delete;

    // All of the bytes or, when the write fails (a full disk), none of them: the file is
    // cut back to where it stood.
    void write(std::string_view bytes);
    // Makes what was written durable.
    void sync();
    // Closes the file, reporting an error a late write-back may bring.
    void close();
    const std::string& name() const { return name_; }

  private:
    DosFs* disk_ = nullptr;
    int fd_ = -1;
    std::string name_;
    std::size_t size_ = 0;  // bytes written so far
};

// Gives the file `from` the name `to` in one step, replacing the file of that name: at
// every moment `to` is either the old file, whole, or the new one. Both names must lie in
// one folder. The replaced file's permissions pass to the new one, without write
// permission for others, and an owner-only file is left readable by its owner alone; a
// read-only `to` is "Access denied", as DOS refuses to replace it, whoever runs the program.
void replace_file_by_rename(DosFs& disk, std::string_view from, std::string_view to,
                            FileAccess access = FileAccess::kShared);

}  // namespace vk
