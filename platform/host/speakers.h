#pragma once
// The host's speakers, chosen by VANTORIK_SOUND: silence, the terminal bell, or a log of
// every tone.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices.h"
#include "platform/host/module_devices.h"

namespace vk {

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

// From the value of VANTORIK_SOUND: "off", "log:FILE", "speaker" (the host's audio through
// the audio speaker's module in module_folder, the bell when it has no device or the
// module cannot be loaded), otherwise the bell.
std::unique_ptr<Speaker> speaker_from_setting(
    const std::optional<std::string>& setting, Display& display,
    std::filesystem::path module_folder = program_folder());
std::unique_ptr<Speaker> speaker_from_environment(Display& display);

}  // namespace vk
