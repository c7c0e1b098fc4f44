#pragma once
// The PC speaker through the host's audio (VANTORIK_SOUND=speaker): tones are queued so
// the program goes on while they sound, and a missing or failing device falls back to the bell.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices.h"

namespace vk {

class AudioSpeaker final : public Speaker {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr std::int16_t kToneAmplitude = 6000;
    static constexpr std::int16_t kClickAmplitude = 1500;

    // driver: the SDL audio driver to use, empty for SDL's own choice (SDL_AUDIODRIVER
    // when set); device: the device's name, empty for the default one (for the "disk"
    // driver the file it writes).
    explicit AudioSpeaker(std::unique_ptr<Speaker> fallback, std::string driver = {},
                          std::string device = {});
    ~AudioSpeaker() override;
    AudioSpeaker(const AudioSpeaker&) = delete;
    AudioSpeaker& operator=(const AudioSpeaker&) = delete;

    void tone(double frequency_hz, double duration_ticks) override;

    // Whether the tones go to the fallback (after the device failed to open).
    bool fell_back() const { return fell_back_; }
    // The note on standard error: empty unless the device failed.
    const std::string& note() const { return note_; }

  private:
    bool open_device();
    double queued_seconds() const;

    std::unique_ptr<Speaker> fallback_;
    std::string driver_;
    std::string device_;
    std::uint32_t device_id_ = 0;
    // When the last tone queued will have been heard.
    std::chrono::steady_clock::time_point sound_ends_{};
    bool tried_ = false;
    bool fell_back_ = false;
    std::string note_;
};

// The samples of a tone at the sample rate: a square wave from the start of its first
// half wave, high then low, as many samples as the duration holds (rounded). A frequency
// the rate cannot carry (from half the rate up) and a frequency or duration of 0 or less
// give silence of the duration.
std::vector<std::int16_t> square_wave(double frequency_hz, double duration_ticks, int sample_rate,
                                      std::int16_t amplitude);

}  // namespace vk
