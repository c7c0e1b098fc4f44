#pragma once
// Files far larger than any format allows, at no cost to the disk, and a memory limit for
// the code that meets them: a reader that tried to hold such a file whole fails at once
// instead of taking the test machine's memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "support/child_process.h"

namespace vk::test {

inline constexpr std::uint64_t kEightGigabytes = std::uint64_t{8} << 30;

// A sparse file of the size, holding tail at its very end (none when empty).
inline void make_sparse_file(const std::filesystem::path& p, std::uint64_t size,
                             std::string_view tail = {}) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create " + p.string());
    const bool made =
        ::ftruncate(fd, static_cast<off_t>(size - tail.size())) == 0 &&
        ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) ==
            static_cast<ssize_t>(tail.size());
    ::close(fd);
    if (!made) throw std::runtime_error("cannot make " + p.string() + " sparse");
}

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Runs body in a child whose address space is held to 3 GB (the address sanitizer's shadow
// needs more; there its own limit on one allocation does the same), ended after
// timeout_s seconds. Returns the child's wait status; body's result is its exit code, and
// an exception that escapes it is told on standard error and ends the child with 99.
inline int status_under_memory_limit(const std::function<int()>& body, unsigned timeout_s = 20) {
    return wait_status_of_child(
        [&] {
            if (!kAddressSanitizer) {
                rlimit limit{};
                limit.rlim_cur = limit.rlim_max = rlim_t{3} << 30;
                ::setrlimit(RLIMIT_AS, &limit);
            }
            try {
                return body();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "escaped: %s\n", e.what());
                return 99;
            }
        },
        timeout_s);
}

}  // namespace vk::test
