#pragma once
// A small terminal emulator for the sequences curses sends to an xterm-like terminal, so a
// test or a benchmark can check what the terminal would show rather than which bytes were
// sent. Whatever it does not understand is recorded, so that output it cannot judge shows.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk::harness {

inline constexpr int kDefaultColour = -1;

struct TermCell {
    char32_t ch = U' ';
    int fg = kDefaultColour;  // colour index, or kDefaultColour
    int bg = kDefaultColour;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

class VirtualTerminal {
  public:
    VirtualTerminal(int rows, int cols);

    void feed(std::string_view bytes);
    void resize(int rows, int cols);

    const TermCell& at(int row, int col) const;  // from 0
    // A row's characters as UTF-8.
    std::string row_text(int row) const;
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_; }
    // The whole screen in reverse video (DECSCNM).
    bool reverse_screen() const { return reverse_screen_; }
    bool origin_mode() const { return origin_mode_; }
    bool insert_mode() const { return insert_mode_; }
    bool auto_wrap() const { return auto_wrap_; }
    int bells() const { return bells_; }
    // xterm's "meta sends Escape" mode (1036), as the programs last set it.
    bool meta_sends_escape() const { return meta_sends_escape_; }
    // The window sizes asked for (CSI 8 ; rows ; columns t), rows first, oldest first.
    const std::vector<std::pair<int, int>>& size_requests() const { return size_requests_; }

    // Sequences and characters it could not interpret, each as a readable text.
    const std::vector<std::string>& unknown() const { return unknown_; }
    // The parameter lists of every SGR (CSI ... m) sequence seen.
    const std::vector<std::vector<int>>& sgr_seen() const { return sgr_seen_; }

  private:
    struct Pen {
        int fg = kDefaultColour, bg = kDefaultColour;
        bool bold = false, blink = false, reverse = false;
    };

    void put(char32_t ch);
    void control(std::uint8_t b);
    // Returns the bytes used from the start of text (an escape sequence), or 0 when the
    // sequence is not complete yet.
    std::size_t escape(std::string_view text);
    void csi(std::string_view params, char final_byte, std::string_view whole);
    void sgr(const std::vector<int>& params);
    void line_feed();
    void scroll_up(int top, int bottom, int n);
    void scroll_down(int top, int bottom, int n);
    void erase(int row, int from_col, int to_col);  // [from, to)
    TermCell blank() const;
    TermCell& cell(int row, int col);
    void clamp_cursor();
    void note_unknown(std::string_view what);

    int rows_, cols_;
    std::vector<TermCell> cells_;
    int row_ = 0, col_ = 0;
    bool wrap_pending_ = false;
    int top_ = 0, bottom_;  // the scrolling region, inclusive
    int saved_row_ = 0, saved_col_ = 0;
    Pen pen_;
    char32_t last_char_ = U' ';
    bool insert_mode_ = false;
    bool auto_wrap_ = true;
    bool cursor_visible_ = true;
    bool alternate_ = false;
    bool line_drawing_ = false;  // G0 switched to the DEC special graphics set
    bool shifted_out_ = false;   // G1 in use
    bool reverse_screen_ = false;
    bool origin_mode_ = false;
    int bells_ = 0;
    bool meta_sends_escape_ = false;
    std::vector<std::pair<int, int>> size_requests_;
    std::string partial_;  // an unfinished sequence or character from the last feed
    std::vector<std::string> unknown_;
    std::vector<std::vector<int>> sgr_seen_;
};

}  // namespace vk::harness
