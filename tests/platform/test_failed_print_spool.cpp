// A failed job of any size is kept whole while the printer holds only a fixed buffer of it in
// memory; a job whose bytes cannot be set aside prints all the same.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/host_printer.h"
#include "support/child_process.h"
#include "support/large_files.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kBlocks = 1024;  // 64 MB in all

struct Checksum {
    std::uint64_t size = 0;
    std::uint64_t fnv = 14695981039346656037ull;
    void add(std::string_view bytes) {
        size += bytes.size();
        for (const char c : bytes) {
            fnv = (fnv ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    bool operator==(const Checksum&) const = default;
};

// The job's n-th block: bytes of every value, different in every block.
std::string job_block(std::size_t n) {
    std::string block(kBlock, '\0');
    std::uint64_t x = 0x9E3779B97F4A7C15ull * (n + 1);
    for (char& c : block) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
    }
    return block;
}

Checksum checksum_of_file(const fs::path& file) {
    Checksum sum;
    std::ifstream in(file, std::ios::binary);
    std::string block(kBlock, '\0');
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        sum.add(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    }
    return sum;
}

// The address space the process holds now, in bytes.
std::uint64_t address_space_in_use() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

TEST(FailedPrints, AJobFarLargerThanTheMemoryAllowedIsKeptWhole) {
    TempTree tree;
    const fs::path kept = tree.root() / "machine" / "failed-prints";
    Checksum sent;
    for (std::size_t n = 0; n < kBlocks; ++n) sent.add(job_block(n));
    const int status = wait_status_of_child(
        [&] {
            if (!kAddressSanitizer) {
                // Room for the program and far less than the job.
                rlimit limit{};
                limit.rlim_cur = limit.rlim_max = address_space_in_use() + (24u << 20);
                ::setrlimit(RLIMIT_AS, &limit);
            }
            try {
                HostPrinter printer("|cat >/dev/null; exit 3", std::nullopt);
                printer.keep_failed_jobs_in(kept);
                for (std::size_t n = 0; n < kBlocks; ++n) {
                    if (!printer.write(job_block(n))) return 1;
                }
                if (printer.end_job()) return 2;
                if (printer.notes().size() != 1) return 3;
                if (printer.notes()[0].find("; it is kept in ") == std::string::npos) {
                    std::fprintf(stderr, "%s\n", printer.notes()[0].c_str());
                    return 4;
                }
                return 0;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "escaped: %s\n", e.what());
                return 99;
            }
        },
        60);
    EXPECT_EQ(describe_wait_status(status), "exit 0");
    ASSERT_TRUE(fs::exists(kept));
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kept)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << "one kept job and no part file";
    EXPECT_EQ(fs::file_size(files[0]), sent.size);
    EXPECT_TRUE(checksum_of_file(files[0]) == sent) << "the kept job is not the job sent";
}

// A spool that cannot be written (a full disk) or made (no folder for it): the job goes to
// the command all the same, and a job that then fails says why it could not be kept.
TEST(FailedPrints, AJobWhoseSpoolCannotBeWrittenStillPrints) {
    struct Case {
        const char* name;
        bool full_disk;           // else no folder can hold the spool
        const char* command_end;  // after the job has been counted into the output
        bool prints;
        const char* why_not_kept;
    };
    const Case cases[] = {
        {"a full disk, the command prints the job", true, "exit 0", true, ""},
        {"a full disk, the command fails the job", true, "exit 5", false,
         "the job's spool could not be written: File too large"},
        {"no folder for the spool, the command prints the job", false, "exit 0", true, ""},
        {"no folder for the spool, the command fails the job", false, "exit 5", false,
         "the job could not be spooled in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        // Without a spool folder the machine's folder is not there yet when the job starts.
        const fs::path kept = tree.root() / (c.full_disk ? "machine" : "missing") / "failed-prints";
        if (c.full_disk) fs::create_directories(kept);
        const fs::path out = tree.root() / "COUNTED";
        const std::size_t blocks = 64;  // 4 MB
        const std::string command = "wc -c > '" + out.string() + "'; " + c.command_end;
        const int status = wait_status_of_child(
            [&] {
                if (c.full_disk) {
                    // Files of this process cannot grow past 64 KB.
                    ::signal(SIGXFSZ, SIG_IGN);
                    rlimit limit{};
                    ::getrlimit(RLIMIT_FSIZE, &limit);
                    limit.rlim_cur = 64 * 1024;
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                } else {
                    ::setenv("TMPDIR", (tree.root() / "no-such-folder").c_str(), 1);
                }
                HostPrinter printer("|" + command, std::nullopt);
                printer.keep_failed_jobs_in(kept);
                for (std::size_t n = 0; n < blocks; ++n) {
                    if (!printer.write(job_block(n))) return 1;
                }
                const bool printed = printer.end_job();
                if (printed != c.prints) return 2;
                if (c.prints) return printer.notes().empty() ? 0 : 3;
                if (printer.notes().size() != 1) return 4;
                const std::string& note = printer.notes()[0];
                const std::string expected = "VANTORIK_PRINTER=|" + command +
                                             ": a print job failed (the command ended with exit "
                                             "status 5) and could not be kept: " +
                                             c.why_not_kept;
                if (!note.starts_with(expected)) {
                    std::fprintf(stderr, "%s\n", note.c_str());
                    return 5;
                }
                return 0;
            },
            30);
        EXPECT_EQ(describe_wait_status(status), "exit 0");
        EXPECT_EQ(slurp(out), std::to_string(blocks * kBlock) + "\n")
            << "the command did not have the whole job";
        EXPECT_TRUE(!fs::exists(kept) || fs::is_empty(kept)) << "a part of the job was left";
    }
}

}  // namespace
}  // namespace vk::test
