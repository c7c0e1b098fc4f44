#pragma once
// Print jobs the printer failed, kept as files so that nothing printed is lost: each job
// the bytes the PC sent, as it sent them (CP437, CR LF, form feeds), so that it can be
// sent to a printer again by hand. The files lie in a folder of the machine
// (failed-prints), named by the machine's time and a counter so that no job overwrites
// another: VANTORIK-YYYYMMDD-HHMMSS-N.prn.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/calendar.h"

namespace vk {

// "VANTORIK-20260314-090500-1.prn"
std::string kept_job_file_name(const DateTime& t, int counter);

// Writes the job's bytes into a new file of the folder (made, owner only, when it is not
// there), readable by its owner only: reports may hold what others should not read. The
// file is written beside and put in place whole, under the first free name of the time.
// The file's path; nullopt, with the reason in error, when it could not be kept.
std::optional<std::filesystem::path> keep_print_job(const std::filesystem::path& folder,
                                                    const DateTime& when, std::string_view bytes,
                                                    std::string& error);
// The same for a job set aside in a file: its bytes from the start of job_fd (open for
// reading) to its end, copied a block at a time.
std::optional<std::filesystem::path> keep_print_job(const std::filesystem::path& folder,
                                                    const DateTime& when, int job_fd,
                                                    std::string& error);

}  // namespace vk
