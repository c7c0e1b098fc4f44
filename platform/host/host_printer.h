#pragma once
// LPT1 on the host: a file or a print command, and a status file standing in for the
// printer's status byte.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "platform/host/background_writer.h"
#include "platform/host/module_devices.h"
#include "platform/host/print_job_spool.h"

namespace vk {

// LPT1 on the host: VANTORIK_PRINTER and VANTORIK_PRINTER_STATUS.
class HostPrinter final : public Printer {
  public:
    static constexpr std::uint8_t kReady = 0x90;
    static constexpr std::uint8_t kOffline = 0x18;

    // output: a host file appended to byte for byte, "|COMMAND" that each print job is
    // piped to (its own output goes to /dev/null, never onto the screen), or "pdf:FOLDER"
    // where each print job becomes a PDF file (the PDF printer's module, loaded from
    // module_folder at the first status test or print), named by clock's time (the
    // host's local time without one); nullopt: LPT1.TXT in the current directory. status_file: when
    // that file exists its first word is the status byte in hex, read afresh at every status test
    // (only from a plain file, and only its first 64 bytes; anything else there is not ready). A
    // command only tells how the job went when the job ends: when it fails (a non-zero exit, or
    // killed), the next status test reports the printer not ready (kOffline), once, so that the
    // next print is told the printer is not online, and the job itself is a failed one
    // (end_job returns false). A command that has not ended command_limit after its input
    // was closed, or that takes no input for that long, fails its job the same way; it is
    // left to finish on its own and reaped later. paper: the PDF printer's sheet.
    static constexpr std::chrono::milliseconds kCommandLimit{10'000};
    HostPrinter(const std::optional<std::string>& output,
                const std::optional<std::string>& status_file, Clock* clock = nullptr,
                std::chrono::milliseconds command_limit = kCommandLimit,
                std::filesystem::path module_folder = program_folder(),
                Paper paper = Paper::kLetter);
    // VANTORIK_PRINTER, VANTORIK_PRINTER_STATUS and VANTORIK_PAPER (a paper it does not know
    // is std::invalid_argument); failed jobs are kept in the failed-prints folder of the
    // machine's folder, VANTORIK_HOME (else ~/vantorik, the launcher's default).
    static std::unique_ptr<HostPrinter> from_environment(Clock* clock = nullptr);
    // The job goes first; then, for every job that failed, a line on standard error with
    // the reason and the file it is kept in.
    ~HostPrinter() override;
    HostPrinter(const HostPrinter&) = delete;
    HostPrinter& operator=(const HostPrinter&) = delete;

    std::uint8_t status() override;
    bool write(std::string_view bytes) override;
    bool write_block(std::string& block) override;
    bool end_job() override;
    // Commands left running past the limit and not reaped yet.
    std::size_t stray_commands() const { return strays_.size(); }
    // While commands are left running, they are looked for once a second, so that one
    // that has ended is reaped, not left behind for the next program.
    static constexpr int kReapIntervalMs = 1000;
    int next_chore_ms() const override { return strays_.empty() ? -1 : kReapIntervalMs; }
    void run_chores() override { reap_strays(); }

    // A job that a print command or the PDF printer fails is kept as a file in folder
    // (kept_print_jobs.h), named by the machine's time when it ended: printing loses
    // nothing. Without a folder a failed job is only reported.
    // Jobs are spooled meanwhile beside folder (else in $TMPDIR), one block of each in
    // memory; set before the first job, as only what is spooled can be kept.
    void keep_failed_jobs_in(std::filesystem::path folder);
    // The lines the printer leaves for standard error at its end, one per failed job.
    const std::vector<std::string>& notes() const { return notes_; }

  private:
    std::optional<std::uint8_t> status_from_file() const;
    bool output_can_be_opened() const;
    bool open_output();
    // Ends the job's output; false when the job failed at its end.
    bool close_output();
    // Waits for the whole of bytes to be written, at most the command limit for a command.
    bool write_all(std::string_view bytes);
    // write and write_block: block, when given, holds bytes and may be taken.
    bool send(std::string_view bytes, std::string* block);
    // write_all, or for a long block of a plain file, the background writer.
    bool write_in_turn(std::string_view bytes, std::string* block);
    // Waits for the blocks handed to the background writer; a block that failed fails the job.
    void finish_background_writes();
    // Reaps the commands that outlived their limit and have ended since.
    void reap_strays();
    // The job failed: why, the first reason of the job standing.
    void job_problem(std::string reason);
    // Keeps a failed job's bytes and notes where, or why not.
    void keep_failed_job();
    // What the command's standard error ended with, for the reason of a failed job.
    std::string command_last_error_line() const;
    std::string limit_text() const;

    bool piped_ = false;
    std::unique_ptr<PdfJobs> pdf_;
    std::filesystem::path file_;
    std::string command_;
    std::string setting_;  // VANTORIK_PRINTER as set, for the notes
    std::function<DateTime()> now_;
    std::optional<std::filesystem::path> status_file_;
    int fd_ = -1;
    // The output is a pipe or a FIFO, whose reader may go away: its writes hold SIGPIPE back.
    bool guard_pipe_ = false;
    // A plain printer file's job is written one block behind the program, while the job lasts.
    std::unique_ptr<BackgroundWriter> background_;
    pid_t child_ = -1;
    int command_errors_ = -1;  // the command's standard error, kept in memory
    std::chrono::milliseconds command_limit_;
    std::vector<pid_t> strays_;
    bool last_job_failed_ = false;  // until the next status test reports it
    // A write of the job in progress failed: the job has lost bytes, whatever its end does.
    bool job_failed_ = false;
    // The bytes of the job in progress of a command or the PDF printer, set aside until the
    // job ends well when failed jobs are kept, and why it failed.
    PrintJobSpool job_spool_;
    std::uint64_t job_size_ = 0;  // bytes of the job in progress, set aside or not
    std::string job_problem_;
    std::optional<std::filesystem::path> failed_prints_;
    std::vector<std::string> notes_;
    std::string write_problem_;  // why a write to the command failed, until it is reaped
};

// The PDF printer's paper from VANTORIK_PAPER ("letter" or "a4", in any case; unset:
// letter); nullopt for anything else.
std::optional<Paper> paper_from_setting(const std::optional<std::string>& setting);

// The status byte a status file holds: its first word in hex ("90", "d0", "0x38",
// "18h"); nullopt when the text holds no such byte.
std::optional<std::uint8_t> parse_printer_status(std::string_view text);

}  // namespace vk
