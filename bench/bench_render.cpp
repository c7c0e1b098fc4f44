// Rendering cost on a real terminal path (curses writing into a pseudo terminal):
// how many bytes a one-field change sends against a full repaint, and how long it takes
// from the bytes of a key press to the updated screen having been written.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "harness/pty_terminal.h"
#include "platform/host/curses_display.h"
#include "platform/key_parser.h"
#include "platform/text_screen.h"

namespace {

constexpr int kFieldRow = 12, kFieldCol = 30, kFieldWidth = 14;

// A screen like a program's form: a framed, coloured background with a few labels.
vk::TextScreen form_screen() {
    vk::TextScreen s;
    s.clear(vk::make_attr(15, 1));
    for (int r = 1; r <= vk::kScreenRows; ++r) {
        s.put(r, 1, 221, vk::make_attr(11, 3));
        s.put(r, vk::kScreenCols, 222, vk::make_attr(11, 3));
    }
    for (int c = 1; c <= vk::kScreenCols; ++c) {
        s.put(1, c, ' ', vk::make_attr(0, 3));
        s.put(vk::kScreenRows, c, ' ', vk::make_attr(0, 2));
    }
    const std::string label = "Activity Code:";
    for (int r = 4; r <= 20; r += 2) {
        for (std::size_t i = 0; i < label.size(); ++i) {
            s.put(r, 10 + static_cast<int>(i), static_cast<std::uint8_t>(label[i]),
                  vk::make_attr(14, 1));
        }
    }
    return s;
}

void write_field(vk::TextScreen& s, const std::string& text) {
    for (int i = 0; i < kFieldWidth; ++i) {
        const char ch = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
        s.put(kFieldRow, kFieldCol + i, static_cast<std::uint8_t>(ch), vk::make_attr(0, 7));
    }
}

void BM_BytesForOneFieldChangeVersusFullRepaint(benchmark::State& state) {
    vk::harness::PtyTerminal pty(25, 80);
    vk::CursesDisplay display(pty.out(), pty.in(), "xterm-256color");
    vk::TextScreen screen = form_screen();
    write_field(screen, "FIRST VALUE");
    display.present(screen);
    const double full_repaint = static_cast<double>(pty.take().size());

    std::size_t field_bytes = 0;
    std::size_t changes = 0;
    for (auto _ : state) {
        write_field(screen, changes % 2 ? "FIRST VALUE" : "SECOND VALUE 2");
        display.present(screen);
        state.PauseTiming();
        field_bytes += pty.take().size();
        ++changes;
        state.ResumeTiming();
    }
    state.counters["full_repaint_bytes"] = full_repaint;
    state.counters["field_change_bytes"] =
        static_cast<double>(field_bytes) / static_cast<double>(changes);
    state.counters["field_cells"] = kFieldWidth;
}
BENCHMARK(BM_BytesForOneFieldChangeVersusFullRepaint);

// Typing into a field: each key shifts the field's text by one and shows it.
void BM_KeyPressToScreenUpdated(benchmark::State& state) {
    vk::harness::PtyTerminal pty(25, 80);
    vk::CursesDisplay display(pty.out(), pty.in(), "xterm-256color");
    vk::TextScreen screen = form_screen();
    write_field(screen, "");
    display.present(screen);
    pty.take();
    pty.keep_output(false);  // from here on only counted
    const std::size_t before = pty.bytes_received();

    vk::KeyParser parser;
    std::string field;
    std::int64_t now = 0;
    for (auto _ : state) {
        const auto letter = static_cast<std::uint8_t>('A' + now % 26);
        parser.feed(letter, now);
        const auto key = parser.next(now);
        if (!key) {
            state.SkipWithError("no key from a plain letter");
            break;
        }
        field.push_back(static_cast<char>(key->ch));
        if (field.size() > kFieldWidth) field.erase(0, 1);
        write_field(screen, field);
        display.present(screen);
        ++now;
    }
    pty.keep_output(true);
    pty.take();  // everything sent has arrived
    state.counters["bytes_per_key"] = benchmark::Counter(
        static_cast<double>(pty.bytes_received() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeyPressToScreenUpdated)->Unit(benchmark::kMicrosecond);

}  // namespace
