#pragma once
// The host side of the clock, the speaker, the printer and the BIOS data, each set up
// from the machine's environment variables. Every device is also built from the
// variable's value directly, so that the choice can be tried without touching the
// process environment; the from_environment factories only read the variables.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "platform/host/pdf_printer.h"

namespace vk {

// The value of an environment variable, nullopt when it is not set.
std::optional<std::string> environment_value(const char* name);

// VANTORIK_CLOCK. The clock reads its starting moment once and runs on from there by
// the host's time since boot, so it never steps within a program: a daylight-saving
// change or a correction of the host clock cannot make a second last an hour or none.
// The next program reads the host's time afresh.
class HostClock final : public Clock {
  public:
    // setting "YYYY-MM-DD HH:MM:SS": the clock reads that moment now; nullopt: the
    // host's local time now. A malformed setting throws std::invalid_argument, since a
    // machine with a wrong clock is better not started.
    explicit HostClock(const std::optional<std::string>& setting);
    static HostClock from_environment();

    DateTime now() override;
    void sleep_ms(int ms) override;

  private:
    DateTime start_;
    std::int64_t started_at_ms_;  // time since boot when start_ was read
};

// "YYYY-MM-DD HH:MM:SS" as a valid calendar moment, or nullopt.
std::optional<DateTime> parse_clock_setting(std::string_view text);

// VANTORIK_SOUND=off.
class SilentSpeaker final : public Speaker {
  public:
    void tone(double, double) override {}
};

// VANTORIK_SOUND=bell (the default): the terminal can only ring, so each audible tone
// rings once. The click after every key would make a form ring without end, and the
// 0 Hz, 0-tick and 32767 Hz tones are silence by design.
class BellSpeaker final : public Speaker {
  public:
    explicit BellSpeaker(Display& display) : display_(display) {}
    void tone(double frequency_hz, double duration_ticks) override;
    static bool rings_for(double frequency_hz, double duration_ticks);

  private:
    Display& display_;
};

// VANTORIK_SOUND=log:FILE. Every tone it is given, the click included, appends
// one line "FREQUENCY DURATION" to the file: the frequency in Hz and the duration in
// clock ticks, each in its shortest decimal form ("1046 2.275", "37 0.1"); single-precision
// values in their single-precision form. Silent tones (0 Hz or 0 ticks) never reach a
// speaker, so they leave no line.
// The file is opened for each tone, so the programs that follow one another on the
// machine all add to the same log. Only a plain file is a log: a FIFO or a device there
// could hold the program up, so it gets nothing. Sound is never worth failing a program
// for: a tone that cannot be logged is dropped.
class LogSpeaker final : public Speaker {
  public:
    explicit LogSpeaker(std::filesystem::path file) : file_(std::move(file)) {}
    void tone(double frequency_hz, double duration_ticks) override;
    static std::string log_line(double frequency_hz, double duration_ticks);

  private:
    std::filesystem::path file_;
};

// From the value of VANTORIK_SOUND: "off", "log:FILE", "speaker" (the host's audio, the
// bell when it has no device), otherwise the bell.
std::unique_ptr<Speaker> speaker_from_setting(const std::optional<std::string>& setting,
                                              Display& display);
std::unique_ptr<Speaker> speaker_from_environment(Display& display);

// LPT1 on the host: VANTORIK_PRINTER and VANTORIK_PRINTER_STATUS.
class HostPrinter final : public Printer {
  public:
    static constexpr std::uint8_t kReady = 0x90;
    static constexpr std::uint8_t kOffline = 0x18;

    // output: a host file appended to byte for byte, "|COMMAND" that each print job is
    // piped to (its own output goes to /dev/null, never onto the screen), or "pdf:FOLDER"
    // where each print job becomes a PDF file (PdfJobWriter), named by clock's time (the
    // host's local time without one); nullopt: LPT1.TXT in the current directory. status_file: when
    // that file exists its first word is the status byte in hex, read afresh at every status test
    // (only from a plain file, and only its first 64 bytes; anything else there is not ready). A
    // command only tells how the job went when the job ends: when it fails (a non-zero exit, or
    // killed), the next status test reports the printer not ready (kOffline), once, so that the
    // next print is told the printer is not online.
    HostPrinter(const std::optional<std::string>& output,
                const std::optional<std::string>& status_file, Clock* clock = nullptr);
    static std::unique_ptr<HostPrinter> from_environment(Clock* clock = nullptr);
    ~HostPrinter() override;
    HostPrinter(const HostPrinter&) = delete;
    HostPrinter& operator=(const HostPrinter&) = delete;

    std::uint8_t status() override;
    bool write(std::string_view bytes) override;
    void end_job() override;

  private:
    std::optional<std::uint8_t> status_from_file() const;
    bool output_can_be_opened() const;
    bool open_output();
    void close_output();

    bool piped_ = false;
    std::unique_ptr<PdfJobWriter> pdf_;
    std::filesystem::path file_;
    std::string command_;
    std::optional<std::filesystem::path> status_file_;
    int fd_ = -1;
    pid_t child_ = -1;
    bool last_job_failed_ = false;  // until the next status test reports it
};

// The status byte a status file holds: its first word in hex ("90", "d0", "0x38",
// "18h"); nullopt when the text holds no such byte.
std::optional<std::uint8_t> parse_printer_status(std::string_view text);

// VANTORIK_MONITOR: "mono" gives the monochrome adapter, anything else colour.
Bios bios_from_setting(const std::optional<std::string>& setting);
Bios bios_from_environment();

}  // namespace vk
