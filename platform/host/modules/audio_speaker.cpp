#include "platform/host/modules/audio_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/host_text.h"

namespace vk {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kClickHz = 37;
constexpr double kClickTicks = 0.1;
// Tones queued beyond this wait (each at most its own length) for the ones before them.
constexpr double kBacklogSeconds = 0.25;
// Past this much queued sound a tone is dropped rather than heard seconds late.
constexpr double kMostQueuedSeconds = 5;
constexpr int kDeviceBufferSamples = 512;

using SteadyClock = std::chrono::steady_clock;

bool is_click(double frequency_hz, double duration_ticks) {
    return frequency_hz == kClickHz && duration_ticks <= kClickTicks + 1e-9;
}

void pause_briefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

SteadyClock::time_point after_seconds(double seconds) {
    return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                    std::chrono::duration<double>(seconds));
}

// What a library writes on standard error while it is called, caught in a memory file, so
// that nothing lands on the program's screen; it can go into a note afterwards.
class CapturedStderr {
  public:
    CapturedStderr() {
        std::fflush(stderr);
        file_ = ::memfd_create("vantorik-audio", MFD_CLOEXEC);
        if (file_ < 0) return;
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ >= 0 && ::dup2(file_, STDERR_FILENO) < 0) restore();
    }
    ~CapturedStderr() {
        restore();
        if (file_ >= 0) ::close(file_);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Standard error back as it was, and what was caught (its first few hundred bytes,
    // on one line).
    std::string finish() {
        restore();
        std::string out;
        if (file_ < 0) return out;
        char buf[300];
        const ssize_t n = ::pread(file_, buf, sizeof buf, 0);
        if (n > 0) out.assign(buf, static_cast<std::size_t>(n));
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        for (char& c : out) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        return out;
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int file_ = -1;
    int saved_ = -1;
};

// Every signal blocked while SDL starts its audio thread, which keeps that mask: the
// program's signals (the terminal's restore among them) are then taken by the program's
// own thread.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &old_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t old_{};
};

}  // namespace

std::vector<std::int16_t> square_wave(double frequency_hz, double duration_ticks, int sample_rate,
                                      std::int16_t amplitude) {
    if (!(duration_ticks > 0) || sample_rate <= 0) return {};
    const double seconds = duration_ticks / kTicksPerSecond;
    const auto count = static_cast<std::size_t>(std::llround(seconds * sample_rate));
    std::vector<std::int16_t> samples(count, 0);
    if (!(frequency_hz > 0) || frequency_hz >= sample_rate / 2.0) return samples;
    const double cycles_per_sample = frequency_hz / sample_rate;
    const auto low = static_cast<std::int16_t>(-amplitude);
    for (std::size_t i = 0; i < count; ++i) {
        const double phase = static_cast<double>(i) * cycles_per_sample;
        samples[i] = phase - std::floor(phase) < 0.5 ? amplitude : low;
    }
    return samples;
}

AudioSpeaker::AudioSpeaker(std::unique_ptr<Speaker> fallback, std::string driver,
                           std::string device)
    : fallback_(std::move(fallback)), driver_(std::move(driver)), device_(std::move(device)) {}

AudioSpeaker::~AudioSpeaker() {
    if (device_id_ != 0) {
        // The tones still to be heard are let finish: the queue, for no longer than it
        // lasts, then the device's own buffer. A speaker that went quiet long ago closes at
        // once.
        const auto buffer = std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(2.0 * kDeviceBufferSamples / kSampleRate));
        const bool queued = queued_seconds() > 0;
        const auto latest = after_seconds(queued_seconds() + 0.1);
        while (queued_seconds() > 0 && SteadyClock::now() < latest) pause_briefly();
        if (queued) {
            std::this_thread::sleep_for(buffer);
        } else {
            std::this_thread::sleep_until(sound_ends_ + buffer);
        }
        SDL_CloseAudioDevice(device_id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!note_.empty()) std::fprintf(stderr, "%s\n", shown_host_text(note_).c_str());
}

bool AudioSpeaker::open_device() {
    CapturedStderr captured;
    std::string failure;
    {
        SignalsHeld held;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (driver_.empty()) {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // SDL_AUDIODRIVER or SDL's own choice
        } else {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver_.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            SDL_AudioSpec want{};
            want.freq = kSampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = kDeviceBufferSamples;
            want.callback = nullptr;  // tones are queued
            SDL_AudioSpec have{};
            // SDL converts to whatever the device takes.
            device_id_ = SDL_OpenAudioDevice(device_.empty() ? nullptr : device_.c_str(), 0, &want,
                                             &have, 0);
            if (device_id_ == 0) {
                failure = SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            } else {
                SDL_PauseAudioDevice(device_id_, 0);
            }
        }
    }
    const std::string chatter = captured.finish();
    if (device_id_ != 0) return true;
    if (failure.empty()) failure = "no audio device";
    note_ = "VANTORIK_SOUND=speaker: no audio device could be opened (" + failure;
    // The library's own words, as far as they fit a line.
    constexpr std::size_t kMostChatter = 100;
    if (!chatter.empty()) {
        note_ += "; " + chatter.substr(0, kMostChatter);
        if (chatter.size() > kMostChatter) note_ += "...";
    }
    note_ += "), the terminal bell sounded instead";
    return false;
}

double AudioSpeaker::queued_seconds() const {
    if (device_id_ == 0) return 0;
    return static_cast<double>(SDL_GetQueuedAudioSize(device_id_)) /
           (sizeof(std::int16_t) * kSampleRate);
}

void AudioSpeaker::tone(double frequency_hz, double duration_ticks) {
    if (fell_back_) {
        fallback_->tone(frequency_hz, duration_ticks);
        return;
    }
    if (!(duration_ticks > 0)) return;
    if (!std::exchange(tried_, true) && !open_device()) {
        fell_back_ = true;
        fallback_->tone(frequency_hz, duration_ticks);
        return;
    }
    if (device_id_ == 0) return;
    if (SDL_GetAudioDeviceStatus(device_id_) != SDL_AUDIO_PLAYING) {
        // The device went away (unplugged, its server ended): its queue would never drain.
        note_ =
            "VANTORIK_SOUND=speaker: the audio device stopped, the terminal bell sounded "
            "instead";
        fell_back_ = true;
        fallback_->tone(frequency_hz, duration_ticks);
        return;
    }
    const std::int16_t amplitude =
        is_click(frequency_hz, duration_ticks) ? kClickAmplitude : kToneAmplitude;
    const std::vector<std::int16_t> samples =
        square_wave(frequency_hz, duration_ticks, kSampleRate, amplitude);
    if (samples.empty()) return;
    const double seconds = static_cast<double>(samples.size()) / kSampleRate;
    const auto deadline = after_seconds(seconds);
    while (queued_seconds() > kBacklogSeconds && SteadyClock::now() < deadline) pause_briefly();
    if (queued_seconds() + seconds > kMostQueuedSeconds) return;
    if (SDL_QueueAudio(device_id_, samples.data(),
                       static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t))) == 0) {
        sound_ends_ = std::max(sound_ends_, SteadyClock::now()) +
                      std::chrono::duration_cast<SteadyClock::duration>(
                          std::chrono::duration<double>(seconds));
    }
}

}  // namespace vk
