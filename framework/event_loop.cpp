// The key and timer loop every menu and form waits in: the once-a-second timer with the
// screen dimmer and F10's blanker, the traps, the type-ahead, the pauses.
#include <algorithm>

#include "framework/screen.h"

namespace vk {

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
    k.ch = static_cast<std::uint8_t>(upper_ascii(static_cast<char>(k.ch)));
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
