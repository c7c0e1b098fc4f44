#include "platform/host/curses_display_frame.h"

// The terminal's strings come from terminfo, which ncurses' library reads.
#include <curses.h>

#include <string_view>
#include <utility>

#include "platform/cp437.h"

namespace vk {

namespace {

// The PC numbers its colours blue-first, ANSI red-first.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC's default attribute, light grey on black: the rendition the terminal is left in
// after each frame.
constexpr std::uint8_t kNormalAttr = 0x07;

bool terminal_flag(const char* name) {
    return tigetflag(name) > 0;
}

std::string with_parameters(const std::string& format, int first, int second = 0) {
    if (format.empty()) return {};
    const char* text = tiparm(format.c_str(), first, second);
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

std::string terminal_string(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    for (std::string_view rest = value; !rest.empty();) {
        if (rest.starts_with("$<")) {
            const std::size_t close = rest.find('>');
            if (close != std::string_view::npos) {
                rest.remove_prefix(close + 1);
                continue;
            }
        }
        out.push_back(rest.front());
        rest.remove_prefix(1);
    }
    return out;
}

FrameWriter::FrameWriter(Options options) : options_(options) {
    // The terminal's strings the frames are drawn with, by their terminfo names.
    const std::pair<std::string FrameWriter::*, const char*> strings[] = {
        {&FrameWriter::clear_, "clear"}, {&FrameWriter::cup_, "cup"},
        {&FrameWriter::cub1_, "cub1"},   {&FrameWriter::sgr0_, "sgr0"},
        {&FrameWriter::sgr_, "sgr"},     {&FrameWriter::bold_, "bold"},
        {&FrameWriter::blink_, "blink"}, {&FrameWriter::rev_, "rev"},
        {&FrameWriter::civis_, "civis"}, {&FrameWriter::cnorm_, "cnorm"},
        {&FrameWriter::setaf_, "setaf"}, {&FrameWriter::setab_, "setab"},
    };
    for (const auto& [member, name] : strings) this->*member = terminal_string(name);
    if (setaf_.empty() || setab_.empty()) {
        setaf_ = terminal_string("setf");
        setab_ = terminal_string("setb");
        pc_colour_order_ = true;
    }
    if (setaf_.empty() || setab_.empty()) options_.colours = false;
    auto_margins_ = terminal_flag("am");
    delayed_wrap_ = terminal_flag("xenl");
    for (int ch = 0; ch < 256; ++ch) {
        char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(ch));
        if (!options_.utf8 && glyph >= 0x80) glyph = U'?';
        std::string text;
        append_utf8(text, glyph);
        Glyph& entry = glyphs_[static_cast<std::size_t>(ch)];
        entry.length = static_cast<std::uint8_t>(text.copy(entry.bytes.data(), entry.bytes.size()));
        looks_[static_cast<std::size_t>(ch)] = look_of(static_cast<std::uint8_t>(ch));
    }
    out_.reserve(16 * 1024);
}

FrameWriter::Look FrameWriter::look_of(std::uint8_t attr) const {
    const int fg = attr_fg(attr);
    const int bg = attr_bg(attr);
    const bool bright = (fg & 0x08) != 0;
    Look look;
    look.blink = attr_blink(attr);
    if (options_.colours) {
        const int fg_base = pc_colour_order_ ? (fg & 0x07) : kPcToAnsi[fg & 0x07];
        look.fg = bright && options_.sixteen_colours ? fg_base + 8 : fg_base;
        look.bold = bright && !options_.sixteen_colours;
        look.bg = pc_colour_order_ ? bg : kPcToAnsi[static_cast<std::size_t>(bg)];
    } else {
        // Without colour, as on a monochrome adapter: a light background is reverse video,
        // a bright foreground is bold.
        look.reverse = bg != 0;
        look.bold = bright;
    }
    return look;
}

const std::string& FrameWriter::colour_string(bool foreground, int colour) {
    if (foreground) {
        auto& cached = fg_strings_[static_cast<std::size_t>(colour)];
        if (!cached) cached = with_parameters(setaf_, colour);
        return *cached;
    }
    auto& cached = bg_strings_[static_cast<std::size_t>(colour)];
    if (!cached) cached = with_parameters(setab_, colour);
    return *cached;
}

const std::string& FrameWriter::rendition_string(bool bold, bool blink, bool reverse) {
    auto& cached = renditions_[(bold ? 1 : 0) + (blink ? 2 : 0) + (reverse ? 4 : 0)];
    if (cached) return *cached;
    if (!sgr_.empty()) {
        // standout, underline, reverse, blink, dim, bold, invisible, protected, line drawing
        const char* text =
            tiparm(sgr_.c_str(), 0, 0, reverse ? 1 : 0, blink ? 1 : 0, 0, bold ? 1 : 0, 0, 0, 0);
        if (text != nullptr) return cached.emplace(text);
    }
    cached = sgr0_;
    if (bold) *cached += bold_;
    if (blink) *cached += blink_;
    if (reverse) *cached += rev_;
    return *cached;
}

void FrameWriter::switch_to(const Look& look) {
    if (look_ && *look_ == look) return;
    Look now;
    if (look_ && look_->bold == look.bold && look_->blink == look.blink &&
        look_->reverse == look.reverse) {
        now = *look_;
    } else {
        // The renditions are set together, all at once, and the colours go with them.
        out_ += rendition_string(look.bold, look.blink, look.reverse);
        now.bold = look.bold;
        now.blink = look.blink;
        now.reverse = look.reverse;
    }
    if (look.fg >= 0 && look.fg != now.fg) out_ += colour_string(true, look.fg);
    if (look.bg >= 0 && look.bg != now.bg) out_ += colour_string(false, look.bg);
    look_ = look;
}

void FrameWriter::move_to(int row, int col, bool glyph_follows) {
    if (cursor_ && wrap_pending_) {
        // Past the right edge: the next glyph goes to the start of the next line by itself.
        // Not onto the last line, where a terminal that is smaller than it said (one just
        // grown, its size not yet followed) would scroll instead.
        if (glyph_follows && row == cursor_->row + 1 && col == 0 && row < rows_ - 1) {
            wrap_pending_ = false;
            cursor_ = Place{row, col};
            return;
        }
    } else if (cursor_ && cursor_->row == row) {
        if (cursor_->col == col) return;
        if (cursor_->col == col + 1 && !cub1_.empty()) {
            out_ += cub1_;
            cursor_->col = col;
            return;
        }
    }
    out_ += with_parameters(cup_, row, col);
    cursor_ = Place{row, col};
    wrap_pending_ = false;
}

void FrameWriter::put_glyph(std::uint8_t ch) {
    const Glyph& glyph = glyphs_[ch];
    out_.append(glyph.bytes.data(), glyph.length);
}

void FrameWriter::begin() {
    out_.clear();
}

void FrameWriter::clear() {
    // The colours first: a terminal that erases in the current background fills the screen
    // with the PC's black.
    switch_to(looks_[kNormalAttr]);
    out_ += clear_;
    cursor_ = Place{0, 0};
    wrap_pending_ = false;
}

void FrameWriter::forget() {
    cursor_.reset();
    wrap_pending_ = false;
    look_.reset();
}

void FrameWriter::cell(int row, int col, const Cell& cell) {
    // The last cell of a terminal that wraps at once would scroll the whole screen up.
    // Without the delayed wrap, writing the last cell of the last line scrolls the screen.
    if (auto_margins_ && !delayed_wrap_ && col == cols_ - 1 && row == rows_ - 1) return;
    move_to(row, col, true);
    switch_to(looks_[cell.attr]);
    put_glyph(cell.ch);
    if (col + 1 < cols_) {
        cursor_->col = col + 1;
    } else if (!auto_margins_) {
        cursor_->col = col;  // stopped at the edge
    } else if (delayed_wrap_) {
        wrap_pending_ = true;  // still on this line until the next glyph
    } else if (row + 1 < rows_) {
        cursor_ = Place{row + 1, 0};
    } else {
        cursor_.reset();
    }
}

void FrameWriter::row(int row, std::span<const Cell, kScreenCols> cells,
                      const std::bitset<kScreenCols>& changed) {
    for (int col = 0; col < kScreenCols; ++col) {
        if (!changed[static_cast<std::size_t>(col)]) continue;
        rewrite_up_to(row, col, cells);
        cell(row, col, cells[static_cast<std::size_t>(col)]);
    }
}

void FrameWriter::rewrite_up_to(int row, int col, std::span<const Cell, kScreenCols> cells) {
    // A few unchanged cells between the cursor and the next change, in the look being
    // drawn in, cost fewer bytes written again than a cursor movement over them, and keep
    // a line's text in one piece.
    constexpr std::size_t kMoveBytes = 6;  // the shortest cursor address, ESC [ r ; c H
    if (!cursor_ || wrap_pending_ || !look_ || cursor_->row != row || cursor_->col >= col) return;
    std::size_t bytes = 0;
    for (int c = cursor_->col; c < col; ++c) {
        const Cell& cell = cells[static_cast<std::size_t>(c)];
        if (!(looks_[cell.attr] == *look_)) return;
        bytes += glyphs_[cell.ch].length;
        if (bytes > kMoveBytes) return;
    }
    for (int c = cursor_->col; c < col; ++c) put_glyph(cells[static_cast<std::size_t>(c)].ch);
    cursor_->col = col;
}

void FrameWriter::finish(bool cursor_visible, int row, int col) {
    if (cursor_visible) move_to(row, col, false);
    if (cursor_visible_ != cursor_visible) {
        out_ += cursor_visible ? cnorm_ : civis_;
        cursor_visible_ = cursor_visible;
    }
    switch_to(looks_[kNormalAttr]);
}

}  // namespace vk
