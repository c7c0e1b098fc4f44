#pragma once
// Advisory locks between programs of the machine that run at the same time on the host
// (in two terminals, say). A lock is flock(2) on the host file or folder a DOS path
// names: the kernel drops it when its holder ends, however it ends, so a crash never
// leaves a lock behind, and a program that takes no lock is not held up by one.
#include <string_view>

#include "platform/devices.h"
#include "platform/dos_fs.h"

namespace vk {

enum class LockMode {
    kShared,     // any number of shared holders at once
    kExclusive,  // one holder, and no shared one
};

enum class LockOutcome {
    kLocked,      // held until the FileLock goes
    kBusy,        // another program held it for the whole wait
    kUnlockable,  // nothing to lock (no such file or folder, or no plain one), or the file
                  // system locks nothing: the caller goes on without the lock
};

class FileLock {
  public:
    FileLock() = default;
    FileLock(int fd, LockOutcome outcome) : fd_(fd), outcome_(outcome) {}
    ~FileLock() { release(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    LockOutcome outcome() const { return outcome_; }
    bool busy() const { return outcome_ == LockOutcome::kBusy; }
    void release();

  private:
    int fd_ = -1;
    LockOutcome outcome_ = LockOutcome::kUnlockable;
};

// Locks the file or folder that dos_path names, trying again every few milliseconds of
// the machine's clock until wait_ms have passed (0: one try only). A file that is
// replaced under its name (renamed over) while the lock is being taken is locked anew,
// so that the lock holds the file that bears the name once it is taken. Never throws.
FileLock lock_file(const DosFs& disk, std::string_view dos_path, LockMode mode, Clock& clock,
                   int wait_ms);

}  // namespace vk
