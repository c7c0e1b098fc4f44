#pragma once
// Screen services shared by the programs: title line, menu frame, messages and screen save
// and restore (screen.cpp), sounds (sounds.cpp), and the key and timer loop with the blanker
// and the event traps (event_loop.cpp).
#include <optional>
#include <string>
#include <string_view>

#include "framework/runtime.h"
#include "framework/text.h"

namespace vk {

// A 52-character message: the phrase with floor((52 - length) / 2) blanks before it.
std::string message_text(std::string_view phrase);
inline const std::string kMessageLine = message_text("Message Line");

// Row 1 in C1 on C2.
void draw_title(Runtime& rt, std::string_view title80);
// Side bars in C2 on C5 on rows 2 to 24, the status line on row 25 with a blinking
// "Enter".
void draw_frame(Runtime& rt);
// The maker's notice in columns 59 to 80 of the status line.
extern const std::string_view kMakersNotice;
// A menu screen's start: cleared in C4 on C5, the title, the frame.
void draw_menu_screen(Runtime& rt, std::string_view title80);
// Where a screen shows its messages: characters first..first+count-1 (1-based) of a
// 52-character message, at (row, col).
struct MessageWindow {
    int row;
    int col;
    int first = 1;
    int count = 52;
};
void show_message(Runtime& rt, std::string_view text52, const MessageWindow& window, bool blink);

void prompt_tone(Runtime& rt);
void click(Runtime& rt);
void error_tone(Runtime& rt);

void save_screen(Runtime& rt, int row1, int col1, int row2, int col2);
void restore_screen(Runtime& rt, int row1, int col1, int row2, int col2);

// The blanker.
// The once-a-second timer that drives dimmer_tick.
void start_timer(Runtime& rt);
void stop_timer(Runtime& rt);
// Starts the timer again only when a dimmer time is set.
void restart_timer_if_dimmed(Runtime& rt);
void dimmer_tick(Runtime& rt);
void blank_toggle(Runtime& rt);
// After every key a menu or form reads. True when the key only woke the screen and must
// be discarded.
bool wake_on_key(Runtime& rt);

// Sends the screen to the terminal now. The PC shows what a program writes at once; here
// the screen goes out when the program waits, so a step that takes time (a file rewrite,
// a print job) sends it first, and what stands on it meanwhile is seen.
void show_screen(Runtime& rt);

// One poll step: runs due timer ticks, shows the screen, reads a key if one comes within
// wait_ms, and lets the F10 trap (and the program's own trap) take it.
// A key typed while the display hides the screen is dropped.
std::optional<Key> poll_key(Runtime& rt, int wait_ms = 50);
// Between two steps of a long operation: runs due timer ticks, shows the screen and lets
// the traps take the keys typed meanwhile, without waiting; the other keys are held in
// the type-ahead for the next key read.
void look_for_trapped_keys(Runtime& rt);
// Polls until a key arrives that did not only wake the screen.
Key wait_key(Runtime& rt);
// Letters a-z as capitals.
Key upper(Key k);
// Shows the screen, then waits by the time of day (a wait never spans midnight).
void pause_seconds(Runtime& rt, double seconds);

}  // namespace vk
