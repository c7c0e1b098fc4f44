#pragma once
// The bytes of one frame of the display: the cells that changed, each drawn at its place
// in its colours, then the cursor. The terminal's own strings come from its terminfo
// entry (the terminal set up by the display must be the current one when this is made),
// and what the terminal shows of the drawing state (where its cursor stands, the
// rendition it draws in) is followed from frame to frame, so that a frame moves and
// switches colours only where it must: a typed letter costs the letter and, where the
// cursor stays put, one step back.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/text_screen.h"

namespace vk {

// A string of the current terminal's terminfo entry without its padding delays ("$<5>"),
// which only a terminal from before flow control needed; empty when the terminal lacks it.
std::string terminal_string(const char* name);

class FrameWriter {
  public:
    struct Options {
        bool utf8 = true;              // glyphs beyond ASCII as UTF-8, else as '?'
        bool colours = false;          // the terminal has colours to set
        bool sixteen_colours = false;  // bright colours are indices 8-15, not bold
    };
    explicit FrameWriter(Options options);

    // The terminal's size: where its cursor wraps, and which cell is its last.
    void set_size(int rows, int cols) {
        rows_ = rows;
        cols_ = cols;
    }
    // Someone else wrote to the terminal (curses, a host program): where its cursor is and
    // how it draws are not known any more.
    void forget();
    // The cursor's place and visibility as curses left them after it drew.
    void cursor_mode_unknown() { cursor_visible_.reset(); }

    // Starts a frame; the bytes gathered by the last one are dropped.
    void begin();
    // Clears the terminal in the normal rendition, as the frame's first bytes.
    void clear();
    // The cells of a 0-based row that changed, drawn in their colours.
    void row(int row, std::span<const Cell, kScreenCols> cells,
             const std::bitset<kScreenCols>& changed);
    // Places the cursor (or hides it) as the screen has it and goes back to the normal
    // rendition, which the terminal's clearing and curses' own writes assume.
    void finish(bool cursor_visible, int row, int col);
    const std::string& bytes() const { return out_; }

  private:
    struct Place {
        int row = 0;
        int col = 0;
    };
    // How a PC attribute shows on this terminal.
    struct Look {
        bool bold = false;
        bool blink = false;
        bool reverse = false;
        int fg = -1;  // the terminal's colour numbers; -1: none set
        int bg = -1;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look_of(std::uint8_t attr) const;
    void switch_to(const Look& look);
    void cell(int row, int col, const Cell& cell);
    void rewrite_up_to(int row, int col, std::span<const Cell, kScreenCols> cells);
    void move_to(int row, int col, bool glyph_follows);
    void put_glyph(std::uint8_t ch);
    const std::string& colour_string(bool foreground, int colour);
    const std::string& rendition_string(bool bold, bool blink, bool reverse);

    Options options_;
    int rows_ = kScreenRows;
    int cols_ = kScreenCols;
    std::string out_;
    std::optional<Place> cursor_;
    std::optional<Look> look_;
    std::optional<bool> cursor_visible_;
    // The terminal's strings, without padding.
    std::string clear_, cup_, cub1_, sgr0_, sgr_, bold_, blink_, rev_, civis_, cnorm_;
    std::string setaf_, setab_;     // parameterised; setf and setb where these are missing
    bool pc_colour_order_ = false;  // setf/setb number the colours as the PC does
    bool auto_margins_ = false;  // a glyph at the right edge moves the cursor on to the next line
    bool delayed_wrap_ = false;  // ... only once the next glyph comes
    bool wrap_pending_ = false;  // the cursor stands past the right edge of its line
    std::array<std::optional<std::string>, 16> fg_strings_{};
    std::array<std::optional<std::string>, 8> bg_strings_{};
    std::array<std::optional<std::string>, 8> renditions_{};  // by bold, blink, reverse
    // Each character's bytes and each attribute's look, worked out once.
    struct Glyph {
        std::array<char, 4> bytes{};
        std::uint8_t length = 0;
    };
    std::array<Glyph, 256> glyphs_{};
    std::array<Look, 256> looks_{};
};

}  // namespace vk
