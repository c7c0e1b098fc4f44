// The audio speaker's module: its entry point makes an AudioSpeaker whose fallback is the
// program's own speaker, reached through a callback.
#include <exception>
#include <memory>

#include "platform/host/device_modules.h"
#include "platform/host/modules/audio_speaker.h"

namespace vk {
namespace {

class FallbackCallback final : public Speaker {
  public:
    explicit FallbackCallback(VkModuleFallback fallback) : fallback_(fallback) {}
    void tone(double frequency_hz, double duration_ticks) override {
        fallback_.tone(fallback_.context, frequency_hz, duration_ticks);
    }

  private:
    VkModuleFallback fallback_;
};

class ModuleSpeaker final : public Speaker {
  public:
    explicit ModuleSpeaker(VkModuleFallback fallback)
        : speaker_(std::make_unique<FallbackCallback>(fallback)) {}
    void tone(double frequency_hz, double duration_ticks) override {
        try {
            speaker_.tone(frequency_hz, duration_ticks);
        } catch (const std::exception&) {
            // A tone is never worth failing a program for.
        }
    }

  private:
    AudioSpeaker speaker_;
};

}  // namespace
}  // namespace vk

extern "C" __attribute__((visibility("default"))) vk::Speaker* vk_audio_speaker_create_v1(
    VkModuleFallback fallback) {
    [[maybe_unused]] const VkAudioSpeakerCreate checked = &vk_audio_speaker_create_v1;
    try {
        return new vk::ModuleSpeaker(fallback);
    } catch (const std::exception&) {
        return nullptr;
    }
}
