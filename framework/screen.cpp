#include "framework/screen.h"

#include <algorithm>
#include <cmath>

namespace vk {

const std::string_view kMakersNotice = "(C) VANTORIK SYSTEMS  ";

std::string message_text(std::string_view phrase) {
    return centred(phrase, 52);
}

void draw_title(Runtime& rt, std::string_view title80) {
    rt.console.print_at(1, 1, fit(title80, kScreenCols), rt.colors.c1, rt.colors.c2);
}

void draw_frame(Runtime& rt) {
    Console& con = rt.console;
    con.color(rt.colors.c2, rt.colors.c5);
    for (int row = 2; row <= 24; ++row) {
        con.print_at(row, 1, "\xDD");
        con.print_at(row, 80, "\xDE");
    }
    std::string status =
        blanks(9) + "VANTORIK (TM)" + blanks(9) + "Enter Activity Code" + blanks(8);
    status += kMakersNotice;
    con.print_at(25, 1, status, rt.colors.c1, rt.colors.c2);
    con.print_at(25, 32, "Enter", rt.colors.c1 + 16, rt.colors.c2);
}

void draw_menu_screen(Runtime& rt, std::string_view title80) {
    rt.console.color(rt.colors.c4, rt.colors.c5);
    rt.console.cls();
    draw_title(rt, title80);
    draw_frame(rt);
}

void show_message(Runtime& rt, std::string_view text52, int row, int col, int first, int count,
                  bool blink) {
    std::string part = fit(text52, 52).substr(static_cast<std::size_t>(std::max(first - 1, 0)));
    part = fit(part, count);
    rt.console.print_at(row, col, part, rt.colors.message_fg + (blink ? 16 : 0),
                        rt.colors.message_bg);
}

namespace {
// Frequencies go to the speaker as whole hertz, a half going to the even neighbour. rint
// rounds as nearbyint does and is done inline, where nearbyint would need libm loaded.
double whole_hertz(double hz) {
    return std::rint(hz);
}

void sound(Runtime& rt, double hz, double ticks) {
    if (hz <= 0 || ticks <= 0) return;  // a silent tone: nothing is heard
    rt.machine.speaker.tone(hz, ticks);
}
}  // namespace

void prompt_tone(Runtime& rt) {
    sound(rt, whole_hertz(rt.sound.frequency), rt.sound.duration);
}

void click(Runtime& rt) {
    rt.machine.speaker.tone(37, 0.1);
}

void error_tone(Runtime& rt) {
    const double on = rt.sound.sound_on;
    for (int i = 0; i < 3; ++i) {
        sound(rt, whole_hertz(on * rt.sound.frequency), on * 2.275);
        sound(rt, on * 32767, on * 2.275);  // inaudible: a pause between the beeps
    }
    rt.console.color(rt.colors.message_fg, rt.colors.message_bg);
}

void save_screen(Runtime& rt, int row1, int col1, int row2, int col2) {
    std::size_t k = 0;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            if (k < rt.save_buffer.size()) rt.save_buffer[k++] = rt.machine.screen.cell(r, c);
        }
    }
}

void restore_screen(Runtime& rt, int row1, int col1, int row2, int col2) {
    std::size_t k = 0;
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            if (k < rt.save_buffer.size()) {
                const Cell cell = rt.save_buffer[k++];
                rt.machine.screen.put(r, c, cell.ch, cell.attr);
            }
        }
    }
}

namespace {
std::int64_t now_ms(Runtime& rt) {
    return millis_of(rt.machine.clock.now());
}

void blank_screen(Runtime& rt) {
    Blanker& b = rt.blanker;
    b.screen_blanked = true;
    stop_timer(rt);
    save_screen(rt, 1, 1, kScreenRows, kScreenCols);
    // The cursor and the current colours are no part of the saved cells; they are kept
    // beside them so that the woken screen reads and writes on exactly where it was.
    const TextScreen& screen = rt.machine.screen;
    b.saved_cursor = {screen.cursor_row(), screen.cursor_col(), screen.cursor_visible()};
    b.saved_colors = {rt.console.fg(), rt.console.bg()};
    rt.machine.screen.show_cursor(false);
    rt.console.color(0, 0);
    rt.console.cls();
}

void unblank_screen(Runtime& rt) {
    restore_screen(rt, 1, 1, kScreenRows, kScreenCols);
    const Blanker& b = rt.blanker;
    rt.machine.screen.set_cursor(b.saved_cursor.row, b.saved_cursor.col);
    rt.machine.screen.show_cursor(b.saved_cursor.visible);
    rt.console.color(b.saved_colors.fg, b.saved_colors.bg);
}
}  // namespace

void start_timer(Runtime& rt) {
    rt.blanker.timer_on = true;
    rt.blanker.next_tick_ms = now_ms(rt) + 1000;
}

void stop_timer(Runtime& rt) {
    rt.blanker.timer_on = false;
}

void restart_timer_if_dimmed(Runtime& rt) {
    if (rt.blanker.dimmer_minutes > 0) start_timer(rt);
}

void dimmer_tick(Runtime& rt) {
    Blanker& b = rt.blanker;
    if (rt.blanking_not_allowed()) {
        b.idle_seconds = 0;
        return;
    }
    ++b.idle_seconds;
    if (!(b.idle_seconds < 60 * b.dimmer_minutes + 1 || b.dimmer_minutes < 1)) {
        prompt_tone(rt);
        if (!b.screen_blanked) {
            blank_screen(rt);
        } else {
            restart_timer_if_dimmed(rt);
        }
        b.idle_seconds = 0;
    }
    if (b.idle_seconds > 5940) b.idle_seconds = 0;
}

void blank_toggle(Runtime& rt) {
    Blanker& b = rt.blanker;
    if (rt.blanking_not_allowed()) {
        switch (rt.policy) {
            case BlankPolicy::kIgnoreKey:
                b.screen_blanked = false;
                b.idle_seconds = 0;
                return;
            case BlankPolicy::kToneOnly:
                prompt_tone(rt);
                b.idle_seconds = 0;
                return;
            case BlankPolicy::kAlwaysActs:
                break;  // F10 always acts here
        }
    }
    if (!b.screen_blanked) {
        blank_screen(rt);
        rt.console.color(rt.colors.message_fg, rt.colors.message_bg);
        b.saved_colors = {rt.colors.message_fg, rt.colors.message_bg};
        b.idle_seconds = 0;
    } else {
        b.screen_blanked = false;
        restart_timer_if_dimmed(rt);
        b.idle_seconds = 0;
        unblank_screen(rt);
    }
}

bool wake_on_key(Runtime& rt) {
    Blanker& b = rt.blanker;
    const bool was_blanked = b.screen_blanked;
    if (was_blanked) {
        unblank_screen(rt);
        restart_timer_if_dimmed(rt);
    }
    b.screen_blanked = false;
    b.idle_seconds = 0;
    return was_blanked;
}

namespace {
void run_due_ticks(Runtime& rt) {
    // A clock that jumped far (a suspended host) catches up a bounded number of seconds.
    constexpr int kMaxCatchUp = 6000;
    int ticks = 0;
    while (rt.blanker.timer_on && ticks < kMaxCatchUp) {
        const std::int64_t now = now_ms(rt);
        if (now < rt.blanker.next_tick_ms) break;
        rt.blanker.next_tick_ms += 1000;
        if (now - rt.blanker.next_tick_ms > 1000LL * kMaxCatchUp) rt.blanker.next_tick_ms = now;
        dimmer_tick(rt);
        ++ticks;
    }
}

// How long a key wait may sleep: until the tick that blanks the screen. The ticks before
// it only count idle seconds, and they are caught up when the wait ends, before the key
// acts; while blanking is not allowed, or without a dimmer time, no tick does more.
int wait_until_blanker_ms(Runtime& rt) {
    const Blanker& b = rt.blanker;
    if (!b.timer_on || b.dimmer_minutes < 1 || rt.blanking_not_allowed()) {
        return Keyboard::kWaitForever;
    }
    const int ticks_to_blank = std::max(60 * b.dimmer_minutes + 1 - b.idle_seconds, 1);
    const std::int64_t due = b.next_tick_ms + 1000LL * (ticks_to_blank - 1);
    return static_cast<int>(std::clamp<std::int64_t>(due - now_ms(rt), 0, 24LL * 3600 * 1000));
}

// The wait until the first of the blanker and the printer's own work falls due.
int wait_until_next_timer_ms(Runtime& rt) {
    const int blanker = wait_until_blanker_ms(rt);
    const int printer = rt.machine.printer.next_chore_ms();
    if (blanker < 0) return printer < 0 ? Keyboard::kWaitForever : printer;
    return printer < 0 ? blanker : std::min(blanker, printer);
}
}  // namespace

void show_screen(Runtime& rt) {
    rt.machine.display.present(rt.machine.screen);
}

std::optional<Key> poll_key(Runtime& rt, int wait_ms) {
    run_due_ticks(rt);
    rt.machine.display.present(rt.machine.screen);
    if (!rt.type_ahead.empty()) {
        // Held keys went past the traps when they were first read.
        const Key held = rt.type_ahead.front();
        rt.type_ahead.pop_front();
        return held;
    }
    std::optional<Key> key = rt.machine.keyboard.poll(wait_ms);
    // What fell due while the wait slept happened before the key came.
    run_due_ticks(rt);
    rt.machine.printer.run_chores();
    if (rt.machine.keyboard.take_overflow()) prompt_tone(rt);
    if (!key) return std::nullopt;
    // Behind the notice of a too small terminal nothing may act unseen, F10 included;
    // Ctrl+C there ends the program.
    if (dropped_behind_notice(rt.machine.display, *key)) return std::nullopt;
    if (rt.f10_armed && key->is_scan(scan::kF10)) {
        blank_toggle(rt);
        return std::nullopt;
    }
    if (rt.key_trap && rt.key_trap(*key)) return std::nullopt;
    return key;
}

void look_for_trapped_keys(Runtime& rt) {
    constexpr std::size_t kKeyboardBuffer = 15;
    for (std::size_t i = 0; i < kKeyboardBuffer; ++i) {
        run_due_ticks(rt);
        rt.machine.display.present(rt.machine.screen);
        std::optional<Key> key = rt.machine.keyboard.poll(0);
        if (!key) return;
        if (dropped_behind_notice(rt.machine.display, *key)) continue;
        if (rt.f10_armed && key->is_scan(scan::kF10)) {
            blank_toggle(rt);
            continue;
        }
        if (rt.key_trap && rt.key_trap(*key)) continue;
        // A full buffer drops the key, as the PC's keyboard buffer does.
        if (rt.type_ahead.size() < kKeyboardBuffer) rt.type_ahead.push_back(*key);
    }
}

Key wait_key(Runtime& rt) {
    for (;;) {
        std::optional<Key> key = poll_key(rt, wait_until_next_timer_ms(rt));
        if (!key) continue;
        if (wake_on_key(rt)) continue;
        return *key;
    }
}

Key upper(Key k) {
    if (k.ch >= 'a' && k.ch <= 'z') k.ch = static_cast<std::uint8_t>(k.ch - 'a' + 'A');
    return k;
}

void pause_seconds(Runtime& rt, double seconds) {
    rt.machine.display.present(rt.machine.screen);
    Clock& clock = rt.machine.clock;
    double start = seconds_since_midnight(clock.now());
    while (start + seconds > 86400.0) {
        clock.sleep_ms(10);
        start = seconds_since_midnight(clock.now());
    }
    for (;;) {
        const double now = seconds_since_midnight(clock.now());
        // Past midnight the time of day starts again from 0: the wait is then over.
        if (now >= start + seconds || now < start) break;
        const double left_ms = (start + seconds - now) * 1000.0;
        clock.sleep_ms(static_cast<int>(std::clamp(left_ms, 1.0, 20.0)));
    }
}

}  // namespace vk
