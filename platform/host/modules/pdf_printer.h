#pragma once
// LPT1 as PDF files (VANTORIK_PRINTER=pdf:FOLDER), one file per job under a free numbered
// name, written beside and renamed into place so no folder holds half a report.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "platform/host/device_modules.h"

namespace vk {

class PdfJobWriter {
  public:
    // folder: where the files go; now: the machine's time, read when a job begins.
    PdfJobWriter(std::filesystem::path folder, std::function<DateTime()> now,
                 Paper paper = Paper::kLetter);
    // A job still open is written: one cut off by the program's end is a file of what
    // was printed.
    ~PdfJobWriter();
    PdfJobWriter(const PdfJobWriter&) = delete;
    PdfJobWriter& operator=(const PdfJobWriter&) = delete;

    // The printer is ready while the folder is a folder this process may write in and the
    // font is there.
    bool ready();
    // Prints bytes; the first bytes after the end of a job begin the next. False when the
    // job could not be begun or written (the rest of that job then fails too, and it
    // leaves no file).
    bool write(std::string_view bytes);
    // Writes the job's file. True when it is in place, or when nothing was open; a job
    // that struck no glyph (only paper fed) leaves no file.
    bool end_job();

    // Why the printer cannot print, for a note to the user: empty while nothing failed
    // but the folder.
    const std::string& problem() const { return problem_; }

    struct Job;
    struct Font;

  private:
    bool begin_job();
    void drop_job();

    std::filesystem::path folder_;
    std::function<DateTime()> now_;
    Paper paper_;
    std::time_t started_;               // when the program started, by the host's clock
    bool stale_parts_removed_ = false;  // the part files killed jobs left: once, at the first job
    std::unique_ptr<Font> font_;        // looked up at the first need, once
    bool font_looked_up_ = false;
    std::unique_ptr<Job> job_;
    bool job_failed_ = false;  // the open job failed: its remaining writes fail too
    std::string problem_;
};

// "VANTORIK-20260314-090500-1.pdf"
std::string pdf_job_file_name(const DateTime& t, int counter);

}  // namespace vk
