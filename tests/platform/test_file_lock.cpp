// Locks between two programs of the machine: flock on the host file a DOS path names,
// seen from separate open files (as two programs hold them) and from separate processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/file_lock.h"
#include "platform/headless.h"
#include "platform/host/host_clock.h"
#include "support/child_process.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

struct FileLockTest : ::testing::Test {
    HeadlessMachine pc;
    // The log has to exist first: lock_file reports a missing file as unlockable and does not
    // create it.
    void SetUp() override { std::ofstream(pc.vant_dir() / "VKX-L002") << "the log\r\n"; }
    // With the default wait of 0 a held lock is reported as busy at once. Each call has an open
    // file of its own, which is why two calls in one process can shut each other out.
    FileLock lock(LockMode mode, int wait_ms = 0, std::string_view name = "VKX-L002") {
        return lock_file(pc.disk, name, mode, pc.clock, wait_ms);
    }
};

TEST_F(FileLockTest, SharedHoldersShareAndAnExclusiveOneIsAlone) {
    const FileLock a = lock(LockMode::kShared);
    const FileLock b = lock(LockMode::kShared);
    EXPECT_EQ(a.outcome(), LockOutcome::kLocked);
    EXPECT_EQ(b.outcome(), LockOutcome::kLocked);
    // Both shared locks are still held here, as a and b live to the end of the test.
    EXPECT_TRUE(lock(LockMode::kExclusive).busy());
}

TEST_F(FileLockTest, AnExclusiveHolderKeepsEveryOtherOneOutForTheWholeWait) {
    FileLock held = lock(LockMode::kExclusive);
    ASSERT_EQ(held.outcome(), LockOutcome::kLocked);
    const DateTime before = pc.clock.now();
    EXPECT_TRUE(lock(LockMode::kShared, 2000).busy());
    // The wait ran on the machine's clock.
    EXPECT_GE(millis_of(pc.clock.now()) - millis_of(before), 2000);
    EXPECT_TRUE(lock(LockMode::kExclusive).busy());
    // Nothing else changes between the busy results and the next call, so its success shows that
    // this lock was what kept the others out.
    held.release();
    EXPECT_EQ(lock(LockMode::kShared).outcome(), LockOutcome::kLocked);
}

TEST_F(FileLockTest, AFileRenamedOverItsNameIsLockedAnew) {
    // The holder keeps the file that was the log; the new log under the name is free.
    const FileLock old_log = lock(LockMode::kExclusive);
    ASSERT_EQ(old_log.outcome(), LockOutcome::kLocked);
    std::ofstream(pc.vant_dir() / "VKX-X001") << "the new log\r\n";
    // flock belongs to the open file, not to its name. The rename puts another file under VKX-L002
    // while old_log still holds the replaced one, so the next lock meets no holder.
    fs::rename(pc.vant_dir() / "VKX-X001", pc.vant_dir() / "VKX-L002");
    EXPECT_EQ(lock(LockMode::kExclusive).outcome(), LockOutcome::kLocked);
}

TEST_F(FileLockTest, NothingToLockIsToldApart) {
    EXPECT_EQ(lock(LockMode::kShared, 0, "NOFILE").outcome(), LockOutcome::kUnlockable);
    EXPECT_EQ(lock(LockMode::kShared, 0, "Q:\\NODRIVE").outcome(), LockOutcome::kUnlockable);
    // Opening a FIFO to read normally blocks until a writer comes; lock_file must answer without
    // hanging on it.
    ASSERT_EQ(::mkfifo((pc.vant_dir() / "FIFO").c_str(), 0600), 0);
    EXPECT_EQ(lock(LockMode::kShared, 0, "FIFO").outcome(), LockOutcome::kUnlockable);
}

TEST_F(FileLockTest, TheShellsDirectoryCanBeLocked) {
    const std::string folder = pc.disk.current_directory();
    // flock also works on an open directory, so the folder's DOS path is passed like a file name.
    const FileLock a = lock(LockMode::kExclusive, 0, folder);
    EXPECT_EQ(a.outcome(), LockOutcome::kLocked);
    EXPECT_TRUE(lock(LockMode::kExclusive, 0, folder).busy());
}

TEST_F(FileLockTest, AWaiterGetsTheLockWhenAnotherProcessReleasesIt) {
    // The child writes one byte once it has tried for the lock, so the parent never starts waiting
    // before the lock is held. If the child dies first, the read returns 0 and the test stops.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        FileLock held = lock(LockMode::kExclusive);
        const char c = held.outcome() == LockOutcome::kLocked ? 'L' : 'F';
        // _exit skips the destructors and exit handlers the child copied from the test process,
        // such as the removal of the shared temporary files.
        if (::write(ready[1], &c, 1) != 1) ::_exit(2);
        // The lock is not released by hand: it goes when the process ends and the kernel closes
        // its files.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(c, 'L');
    // The holder sleeps in real time in another process, so the waiter needs a clock that does the
    // same.
    HostClock real_time(std::nullopt);
    const auto start = std::chrono::steady_clock::now();
    const FileLock got = lock_file(pc.disk, "VKX-L002", LockMode::kShared, real_time, 5000);
    const auto waited = std::chrono::steady_clock::now() - start;
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_EQ(got.outcome(), LockOutcome::kLocked);
    // The holder keeps the lock for 300 ms, but part of that passes before start is taken, hence
    // 200. Staying under 4000 shows the lock came from the release and not at the end of the 5000
    // ms wait.
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(4000));
}

TEST_F(FileLockTest, AnEndedHolderLeavesNoLock) {
    // A holder killed with its lock held: the kernel drops the lock.
    const int status = wait_status_of_child([this] {
        // SIGKILL runs no destructors, so this object gets no chance to unlock.
        const FileLock held = lock(LockMode::kExclusive);
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
    // Makes sure the child died by the signal; a normal return would have released the lock in the
    // ordinary way.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(lock(LockMode::kExclusive).outcome(), LockOutcome::kLocked);
}

}  // namespace
}  // namespace vk::test
