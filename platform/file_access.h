#pragma once
// Who may read a file the system makes: the drives and the host file helpers under them
// both need it, and neither needs the other's header for it.

namespace vk {

// Who may read and write a file the system creates. No file is ever writable by anyone
// but its owner, whatever the umask.
enum class FileAccess {
    kShared,     // readable by others as the process's umask allows (0644 at most)
    kOwnerOnly,  // readable and writable by the owner only (0600)
};

}  // namespace vk
