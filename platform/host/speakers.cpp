#include "platform/host/speakers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

#include "platform/host/environment.h"

namespace vk {

namespace {
constexpr double kClickHz = 37;
constexpr double kClickTicks = 0.1;
constexpr double kPauseHz = 32767;
}  // namespace

bool BellSpeaker::rings_for(double frequency_hz, double duration_ticks) {
    if (frequency_hz <= 0 || duration_ticks <= 0) return false;
    if (frequency_hz >= kPauseHz) return false;
    const bool click = frequency_hz == kClickHz && duration_ticks <= kClickTicks + 1e-9;
    return !click;
}

void BellSpeaker::tone(double frequency_hz, double duration_ticks) {
    if (rings_for(frequency_hz, duration_ticks)) display_.bell();
}

namespace {
// The setup file holds the sound pair in single precision, so a value that is exactly a
// float is written in the float's shortest form (2.275, not 2.2750000953674316).
char* shortest(char* first, char* last, double value) {
    const auto as_float = static_cast<float>(value);
    if (static_cast<double>(as_float) == value) return std::to_chars(first, last, as_float).ptr;
    return std::to_chars(first, last, value).ptr;
}
}  // namespace

std::string LogSpeaker::log_line(double frequency_hz, double duration_ticks) {
    char buf[80];
    char* p = shortest(buf, buf + 32, frequency_hz);
    *p++ = ' ';
    p = shortest(p, buf + sizeof buf - 1, duration_ticks);
    *p++ = '\n';
    return std::string(buf, p);
}

void LogSpeaker::tone(double frequency_hz, double duration_ticks) {
    const std::string line = log_line(frequency_hz, duration_ticks);
    // Not blocking at the open keeps a FIFO without a reader from stopping the program; only
    // a plain file is a log, since a FIFO's reader or a device could still hold up a write.
    const int fd =
        ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // One write per line keeps lines whole when several programs log to the same file.
        // A full disk may take only part of it: that part is taken back, so the next line
        // does not run on from half a line.
        const ssize_t n = ::write(fd, line.data(), line.size());
        if (n >= 0 && static_cast<std::size_t>(n) < line.size() &&
            ::ftruncate(fd, st.st_size) != 0) {
            // Dropped, as the class comment says.
        }
    }
    ::close(fd);
}

std::unique_ptr<Speaker> speaker_from_setting(const std::optional<std::string>& setting,
                                              Display& display,
                                              std::filesystem::path module_folder) {
    if (setting) {
        if (*setting == "off") return std::make_unique<SilentSpeaker>();
        constexpr std::string_view kLog = "log:";
        if (setting->size() > kLog.size() && setting->compare(0, kLog.size(), kLog) == 0) {
            return std::make_unique<LogSpeaker>(setting->substr(kLog.size()));
        }
        if (*setting == "speaker") {
            return std::make_unique<ModuleAudioSpeaker>(std::make_unique<BellSpeaker>(display),
                                                        std::move(module_folder));
        }
    }
    return std::make_unique<BellSpeaker>(display);
}

std::unique_ptr<Speaker> speaker_from_environment(Display& display) {
    return speaker_from_setting(environment_value("VANTORIK_SOUND"), display);
}

}  // namespace vk
