// The speaker through the host's audio: the square wave of a tone, the tones as the audio
// device gets them (SDL's disk driver writes them to a file), and the bell when no device
// opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "platform/host/modules/audio_speaker.h"
#include "platform/host/speakers.h"
#include "support/temp_tree.h"

namespace vk::test {
namespace {

constexpr int kRate = AudioSpeaker::kSampleRate;

// The frequency of a square wave from its zero crossings: two to a cycle.
double frequency_of(const std::vector<std::int16_t>& samples) {
    std::vector<std::size_t> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] > 0) != (samples[i] > 0)) crossings.push_back(i);
    }
    if (crossings.size() < 3) return 0;
    const double half_waves = static_cast<double>(crossings.size() - 1);
    const double seconds = static_cast<double>(crossings.back() - crossings.front()) / kRate;
    return half_waves / 2 / seconds;
}

TEST(SquareWave, ToneSamples) {
    const auto c5 = square_wave(523.25, 3.4125, kRate, 1000);
    EXPECT_NEAR(static_cast<double>(c5.size()) / kRate, 0.1875, 0.5 / kRate);
    EXPECT_EQ(c5.front(), 1000) << "the wave starts high";
    EXPECT_NEAR(frequency_of(c5), 523.25, 523.25 * 0.01);
    for (const std::int16_t s : c5) ASSERT_TRUE(s == 1000 || s == -1000);

    struct Silence {
        const char* name;
        double hz, ticks;
        std::size_t samples;
    };
    const Silence silences[] = {
        {"the pause frequency", 32767, 18.2, static_cast<std::size_t>(kRate)},
        {"a frequency the rate cannot carry", kRate / 2.0, 1.82, kRate / 10},
        {"0 Hz", 0, 1.82, kRate / 10},
        {"0 ticks", 800, 0, 0},
        {"a negative duration", 800, -1, 0},
    };
    for (const Silence& s : silences) {
        const auto wave = square_wave(s.hz, s.ticks, kRate, 1000);
        EXPECT_EQ(wave.size(), s.samples) << s.name;
        for (const std::int16_t v : wave) ASSERT_EQ(v, 0) << s.name;
    }

    // The click is a fifth of a half wave: one step of the cone, held 5.5 ms.
    const auto click = square_wave(37, 0.1, kRate, 1000);
    EXPECT_NEAR(static_cast<double>(click.size()) / kRate, 0.1 / 18.2, 1.0 / kRate);
    for (const std::int16_t v : click) ASSERT_EQ(v, 1000);
}

// The samples the disk driver wrote, and the runs of sound in them (silence between).
struct Recording {
    std::vector<std::int16_t> samples;
    std::vector<std::vector<std::int16_t>> sounds;  // each run of non-zero samples
};

Recording read_recording(const std::filesystem::path& file) {
    const std::string bytes = slurp(file);
    Recording r;
    r.samples.resize(bytes.size() / sizeof(std::int16_t));
    std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * sizeof(std::int16_t));
    bool in_sound = false;
    for (const std::int16_t s : r.samples) {
        if (s == 0) {
            in_sound = false;
            continue;
        }
        if (!in_sound) r.sounds.emplace_back();
        in_sound = true;
        r.sounds.back().push_back(s);
    }
    return r;
}

TEST(AudioSpeaker, ATonePlaysItsFrequencyForItsDuration) {
    TempTree tree;
    const auto file = tree.root() / "audio.raw";
    auto bell = std::make_unique<RecordingSpeaker>();
    RecordingSpeaker& fallback = *bell;
    {
        AudioSpeaker speaker(std::move(bell), "disk", file.string());
        speaker.tone(523.25, 3.4125);
        EXPECT_FALSE(speaker.fell_back()) << speaker.note();
        EXPECT_TRUE(speaker.note().empty());
        EXPECT_TRUE(fallback.tones.empty()) << "the bell rang beside the audio";
    }
    const Recording r = read_recording(file);
    ASSERT_EQ(r.sounds.size(), 1u);
    const auto& tone = r.sounds[0];
    EXPECT_NEAR(static_cast<double>(tone.size()) / kRate, 0.1875, 0.002);
    EXPECT_NEAR(frequency_of(tone), 523.25, 523.25 * 0.01);
    EXPECT_EQ(std::abs(tone[0]), AudioSpeaker::kToneAmplitude);
}

// The number of sound samples (a tone's are never 0) the device has written so far.
std::size_t sound_samples_in(const std::filesystem::path& file) {
    std::size_t n = 0;
    for (const std::int16_t s : read_recording(file).samples) n += s != 0;
    return n;
}

TEST(AudioSpeaker, TonesAreQueuedAndTheClickIsQuiet) {
    TempTree tree;
    const auto file = tree.root() / "audio.raw";
    using Clock = std::chrono::steady_clock;
    const std::size_t click = static_cast<std::size_t>(0.1 / 18.2 * kRate + 0.5);
    // How long each call held the program. A loaded machine may stop the test between two
    // clock readings for any length of time, but never makes a call that waits too long
    // wait less: the bounds must hold in one of three tries, which a speaker that waits
    // for its tones fails every time.
    std::vector<double> call_seconds;
    const auto calls_within_bounds = [&call_seconds] {
        if (call_seconds[0] >= 0.25) return false;
        for (const double s : call_seconds) {
            if (s >= 0.5 + 0.25) return false;
        }
        return true;
    };
    for (int attempt = 1; attempt <= 3; ++attempt) {
        call_seconds.clear();
        std::filesystem::remove(file);
        AudioSpeaker speaker(std::make_unique<RecordingSpeaker>(), "disk", file.string());
        speaker.tone(37, 0.1);
        // Three tones of half a second: none holds the program longer than it lasts itself.
        for (const double hz : {440.0, 880.0, 660.0}) {
            const auto start = Clock::now();
            speaker.tone(hz, 9.1);
            call_seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        // The tones are heard before the speaker goes: waited for here, so that a device
        // thread the load holds back loses nothing to the speaker's bounded close (the test
        // of one tone checks that close). The driver's file buffer keeps the last few
        // kilobytes until the device closes.
        const std::size_t queued = click + 3 * static_cast<std::size_t>(9.1 / 18.2 * kRate + 0.5);
        const std::size_t file_buffer_samples = 8192;
        const auto give_up = Clock::now() + std::chrono::seconds(5);
        while (sound_samples_in(file) + file_buffer_samples < queued && Clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (calls_within_bounds()) break;
    }
    EXPECT_LT(call_seconds[0], 0.25) << "the first tone waited for itself";
    for (const double s : call_seconds) EXPECT_LT(s, 0.5 + 0.25);

    const Recording r = read_recording(file);
    // The click, then the three tones (with or without silence between, as the device
    // happened to catch them).
    std::vector<std::int16_t> sound;
    for (const auto& run : r.sounds) sound.insert(sound.end(), run.begin(), run.end());
    ASSERT_GT(sound.size(), click);
    for (std::size_t i = 0; i < click; ++i) {
        ASSERT_EQ(sound[i], AudioSpeaker::kClickAmplitude) << "click sample " << i;
    }
    EXPECT_NE(sound[click], AudioSpeaker::kClickAmplitude);
    EXPECT_LT(AudioSpeaker::kClickAmplitude, AudioSpeaker::kToneAmplitude / 2);
    const std::vector<std::int16_t> tones(sound.begin() + click, sound.end());
    EXPECT_NEAR(static_cast<double>(tones.size()) / kRate, 1.5, 0.01) << "a tone was lost";
    const std::size_t half_second = kRate / 2;
    ASSERT_GE(tones.size(), 3 * half_second - 10);
    const std::vector<std::int16_t> first(tones.begin() + 10, tones.begin() + half_second - 10);
    const std::vector<std::int16_t> second(tones.begin() + half_second + 10,
                                           tones.begin() + 2 * half_second - 10);
    EXPECT_NEAR(frequency_of(first), 440, 440 * 0.01);
    EXPECT_NEAR(frequency_of(second), 880, 880 * 0.01) << "the tones kept their order";
}

TEST(AudioSpeaker, ChosenBySpeakerAndFallingBackToTheTerminalBell) {
    NullDisplay display;
    auto speaker = speaker_from_setting(std::string("speaker"), display, VK_MODULE_DIR);
    auto* audio = dynamic_cast<ModuleAudioSpeaker*>(speaker.get());
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->fell_back()) << "nothing is opened before a tone";
    // With no audio driver to be had, the terminal rings for the tones that ring it.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    audio->tone(800, 2.275);
    audio->tone(37, 0.1);
    audio->tone(1046, 2.275);
    if (old) {
        ::setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_TRUE(audio->fell_back());
    EXPECT_EQ(display.bells, 2) << "the click rings no bell";
}

TEST(AudioSpeaker, NoDeviceFallsBackToTheBell) {
    auto bell = std::make_unique<RecordingSpeaker>();
    RecordingSpeaker& fallback = *bell;
    AudioSpeaker speaker(std::move(bell), "no-such-audio-driver");
    speaker.tone(0, 0);
    EXPECT_FALSE(speaker.fell_back()) << "a silent tone opened the device";
    speaker.tone(800, 2.275);
    speaker.tone(37, 0.1);
    EXPECT_TRUE(speaker.fell_back());
    EXPECT_EQ(fallback.tones, (std::vector<Tone>{{800, 2.275}, {37, 0.1}}))
        << "every tone goes to the fallback, which picks what rings";
    EXPECT_NE(speaker.note().find("VANTORIK_SOUND=speaker: no audio device could be opened"),
              std::string::npos)
        << speaker.note();
}

}  // namespace
}  // namespace vk::test
