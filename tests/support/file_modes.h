#pragma once
// Reading a file's permission bits, and the process's umask set for one test: the file
// mode tests make files under an open umask and look at what the programs gave them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace vk::test {

// The permission bits of the file itself (a link's own, never its target's).
inline mode_t mode_of(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// The process's umask for the life of one test, the old one put back afterwards.
class UmaskFor {
  public:
    explicit UmaskFor(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskFor() { ::umask(old_); }
    UmaskFor(const UmaskFor&) = delete;
    UmaskFor& operator=(const UmaskFor&) = delete;

  private:
    mode_t old_;
};

}  // namespace vk::test
