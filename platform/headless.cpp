/*
 * Runs the machine without a terminal: keys come from a script, time from a settable clock,
 * screens and printer output are kept in memory, and drive C is a real temporary folder. poll()
 * takes script entries from the front, and idle entries advance the clock instead of really
 * waiting. The disk presents the screen before its slow steps, so those frames are recorded too.
 */
#include "platform/headless.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "platform/calendar.h"

namespace vk {

FakeClock::FakeClock(DateTime start) {
    set(start);
}

void FakeClock::set(const DateTime& t) {
    millis_ = millis_of(t);
}

DateTime FakeClock::now() {
    return from_millis(millis_);
}

ScriptedKeyboard& ScriptedKeyboard::press(Key k) {
    script_.push_back(k);
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
    for (char c : text) script_.push_back(Key::character(static_cast<std::uint8_t>(c)));
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::idle_seconds(int seconds) {
    // Widened before multiplying: from 2,147,484 seconds on, the product would overflow a 32-bit
    // int.
    script_.push_back(Idle{std::int64_t{seconds} * 1000});
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::then(std::function<void()> event) {
    script_.push_back(std::move(event));
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::flood(std::string bytes) {
    script_.push_back(Flood{std::move(bytes)});
    return *this;
}

// A negative wait_ms waits without limit and 0 only looks. Keys still held by the parser come
// before the next script entry.
std::optional<Key> ScriptedKeyboard::poll(int wait_ms) {
    ++polls_;
    // Past every sequence gap: what a flood left is complete by now.
    const auto decoded_by = [this] {
        return seconds_of(clock_.now()) * 1000 + KeyParser::kSequenceGapMs + 1000;
    };
    if (auto key = parser_.next(decoded_by())) return key;
    // A look without waiting finds no key where the script has none (yet).
    if (wait_ms == 0 && (script_.empty() || std::holds_alternative<Idle>(script_.front()))) {
        return std::nullopt;
    }
    const bool forever = wait_ms < 0;
    std::int64_t wait_left = forever ? 0 : wait_ms;
    for (;;) {
        if (script_.empty()) throw ScriptExhausted();
        auto& front = script_.front();
        if (auto* flood = std::get_if<Flood>(&front)) {
            const std::int64_t now = seconds_of(clock_.now()) * 1000;
            // The whole flood arrives at one instant. This call returns its first key, if any, and
            // later polls get the rest from the parser.
            for (const char c : flood->bytes) parser_.feed(static_cast<std::uint8_t>(c), now);
            script_.pop_front();
            return parser_.next(decoded_by());
        }
        if (auto* k = std::get_if<Key>(&front)) {
            Key key = *k;
            script_.pop_front();
            return key;
        }
        if (auto* event = std::get_if<std::function<void()>>(&front)) {
            // Taken off the script before it runs, so the event may itself add entries or poll
            // without meeting itself again.
            const std::function<void()> run = std::move(*event);
            script_.pop_front();
            run();
            return std::nullopt;
        }
        // An idle stretch: the wait takes what it can of it. A wait that ends with it (or
        // before) wakes with no key; a longer one goes on to what comes after.
        auto& idle = std::get<Idle>(front);
        // With 5000 ms idle and waits of 2000, two polls return no key and leave 1000. The third
        // uses up that 1000, then goes on with 1000 of its own wait left and returns a key that
        // follows.
        if (!forever && wait_left <= idle.ms) {
            clock_.advance_ms(wait_left);
            idle.ms -= wait_left;
            if (idle.ms <= 0) script_.pop_front();
            ++wakes_;
            return std::nullopt;
        }
        clock_.advance_ms(idle.ms);
        if (!forever) wait_left -= idle.ms;
        script_.pop_front();
    }
}

void NullDisplay::present(const TextScreen& screen) {
    ++presents;
    std::string frame;
    for (int row = 1; row <= kScreenRows; ++row) {
        frame += screen.row_text(row);
        frame += '\n';
    }
    // Only a repeat of the latest frame is dropped: screens A, A, B, A leave three frames, while
    // presents counts four.
    if (frames.empty() || frames.back() != frame) frames.push_back(std::move(frame));
}

bool NullDisplay::showed(std::string_view text) const {
    for (const std::string& frame : frames) {
        if (frame.find(text) != std::string::npos) return true;
    }
    return false;
}

bool CapturePrinter::write(std::string_view bytes) {
    if (fail_writes_when_not_ready && status_byte != 0x90) return false;
    output.append(bytes);
    return true;
}

namespace {
std::filesystem::path make_temp_root() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates programs running at once and the counter separates machines
        // within one. A folder that already exists makes create_directory return false, and the
        // next number is tried.
        auto dir =
            base / ("vk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    throw std::runtime_error("cannot create a temporary folder");
}

DriveMap drive_c_at(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "C" / "VANT");
    DriveMap d;
    d.set('C', root / "C");
    return d;
}
}  // namespace

HeadlessMachine::HeadlessMachine()
    : root_(make_temp_root()),
      disk(drive_c_at(root_), root_ / "C" / "VANT"),
      machine_{screen, display, keys, clock, speaker, printer, disk, Bios::colour(), programs} {
    send_screen_before_slow_steps();
}

void HeadlessMachine::send_screen_before_slow_steps() {
    disk.before_slow_step([this] { display.present(screen); });
}

HeadlessMachine::~HeadlessMachine() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::filesystem::path HeadlessMachine::add_drive(char letter) {
    auto dir = root_ / std::string(1, letter);
    std::filesystem::create_directories(dir);
    // The DOS view keeps its current directory; only the new drive is added.
    DriveMap d;
    d.set('C', root_ / "C");
    for (char l = 'A'; l <= 'Z'; ++l) {
        if (l == 'C') continue;
        if (std::filesystem::exists(root_ / std::string(1, l))) d.set(l, root_ / std::string(1, l));
    }
    // The new DosFs starts without the old one's fault settings and slow-step hook, so the hook is
    // installed again.
    disk = DosFs(d, root_ / "C" / "VANT");
    send_screen_before_slow_steps();
    return dir;
}

}  // namespace vk
