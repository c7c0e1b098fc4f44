#pragma once
// The bytes of a print job in progress, set aside until the job has ended well so that a
// failed job can be kept whole (kept_print_jobs.h). Memory holds one block of them at most:
// the rest goes to an unnamed file, owner only, that vanishes when it is closed, so that a
// report of any size can be printed. A spool that cannot be made or written costs the job
// nothing but the keeping: the job prints on, and a failed one says why it was not kept.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"

namespace vk {

class PrintJobSpool {
  public:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

    // folders: where the spool file may be made, the first that takes it.
    explicit PrintJobSpool(std::vector<std::filesystem::path> folders = {});
    ~PrintJobSpool();
    PrintJobSpool(const PrintJobSpool&) = delete;
    PrintJobSpool& operator=(const PrintJobSpool&) = delete;

    // From the next job on, the spool file is made in folders.
    void spool_in(std::vector<std::filesystem::path> folders);

    void append(std::string_view bytes);
    // Keeps the job's bytes in folder (keep_print_job); nullopt with the reason in error when
    // they could not be, the spool's own failure among them.
    std::optional<std::filesystem::path> keep(const std::filesystem::path& folder,
                                              const DateTime& when, std::string& error);
    // Forgets the job: the next one starts empty.
    void clear();

  private:
    bool open_file();
    bool flush();
    void fail(std::string reason);

    std::vector<std::filesystem::path> folders_;
    std::string block_;  // not yet in the file
    int fd_ = -1;
    std::string error_;  // why the job could not be set aside; empty while it is
};

// Where a job of a printer keeping failed jobs in failed_prints is spooled: the folder
// that holds failed_prints, else $TMPDIR (else /tmp).
std::vector<std::filesystem::path> spool_folders_for(const std::filesystem::path& failed_prints);

}  // namespace vk
