/*
 * Plays a byte stream onto a grid of cells, as a terminal would. Text enters through feed, which
 * sends printable characters to put, control bytes to control and everything from an ESC on to
 * escape; that passes CSI sequences to csi, and csi passes colours and attributes to sgr. They
 * share the cursor, the pen that colours new and erased cells, the scrolling region and the
 * pending wrap, so the order of the bytes matters. Input that is not understood goes to
 * note_unknown and reading goes on after it.
 */
#include "harness/virtual_terminal.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace vk::harness {

namespace {

// Bytes outside 0x20 to 0x7E are written as \xNN, so an ESC reads as \x1B. The cast to unsigned
// matters where char is signed: 0x9B would otherwise reach snprintf as a negative number and print
// as FFFFFF9B, cut off by the buffer.
std::string printable(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Splits at semicolons, with 0 for an omitted number: "1;31" gives {1, 31} and ";5" gives {0, 5}.
// An empty text gives an empty list, not {0}, so callers can tell that no parameter was sent.
std::vector<int> numbers_of(std::string_view params) {
    std::vector<int> out;
    if (params.empty()) return out;
    int value = 0;
    for (const char c : params) {
        if (c == ';') {
            out.push_back(value);
            value = 0;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        }
    }
    out.push_back(value);
    return out;
}

// Parameter i, with the default for a missing or zero one.
int param(const std::vector<int>& p, std::size_t i, int fallback) {
    return i < p.size() && p[i] != 0 ? p[i] : fallback;
}

}  // namespace

// Both sizes must be at least 1, because clamp_cursor needs a last row and column that are not
// below 0. The scrolling region starts as the whole screen.
VirtualTerminal::VirtualTerminal(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)), bottom_(rows - 1) {}

// Cells lie row after row: with 80 columns, row 2, column 5 is index 165. Nothing is checked here,
// so row and col must already be on the screen.
TermCell& VirtualTerminal::cell(int row, int col) {
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

const TermCell& VirtualTerminal::at(int row, int col) const {
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

// Trailing blanks are kept, so the text has cols_ characters, though it can have more bytes than
// that.
std::string VirtualTerminal::row_text(int row) const {
    std::string out;
    for (int c = 0; c < cols_; ++c) vk::append_utf8(out, at(row, c).ch);
    return out;
}

void VirtualTerminal::note_unknown(std::string_view what) {
    unknown_.push_back(printable(what));
}

TermCell VirtualTerminal::blank() const {
    // Erasing paints the current background (xterm's "bce"); nothing else carries over.
    TermCell t;
    t.fg = pen_.fg;
    t.bg = pen_.bg;
    return t;
}

// Keeps the top left part that fits both sizes, fills the rest with default cells and makes the
// whole screen the scrolling region again.
void VirtualTerminal::resize(int rows, int cols) {
    std::vector<TermCell> grown(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(cols, cols_); ++c) {
            // The index of a cell depends on the width: from 80 to 100 columns, row 1, column 0
            // moves from index 80 to 100. at() still reads with the old cols_, so the members may
            // change only after this copy.
            grown[static_cast<std::size_t>(r * cols + c)] = at(r, c);
        }
    }
    cells_ = std::move(grown);
    rows_ = rows;
    cols_ = cols;
    top_ = 0;
    bottom_ = rows - 1;
    clamp_cursor();
}

// Also drops a pending wrap, since a cursor that was placed explicitly must not jump to the next
// line at the next character.
void VirtualTerminal::clamp_cursor() {
    row_ = std::clamp(row_, 0, rows_ - 1);
    col_ = std::clamp(col_, 0, cols_ - 1);
    wrap_pending_ = false;
}

// The stream may be cut anywhere between calls: an unfinished sequence or character waits in
// partial_ and is read again from its start with the next bytes. "ESC [ 3" followed by "1m"
// therefore acts as one colour change.
void VirtualTerminal::feed(std::string_view bytes) {
    std::string data = partial_ + std::string(bytes);
    partial_.clear();
    std::size_t i = 0;
    while (i < data.size()) {
        const auto b = static_cast<std::uint8_t>(data[i]);
        if (b == 0x1B) {
            const std::size_t used = escape(std::string_view(data).substr(i));
            if (used == 0) {
                partial_ = data.substr(i);
                return;
            }
            i += used;
        } else if (b < 0x20 || b == 0x7F) {
            control(b);
            ++i;
        } else if (b < 0x80) {
            // The cell still gets the plain ASCII character in both cases, so the note is the only
            // sign that a real terminal would show something else.
            if (line_drawing_ && b >= 0x60) note_unknown("line drawing character");
            if (shifted_out_) note_unknown("character of the G1 set");
            put(b);
            ++i;
        } else {
            // The first byte tells the length: 0xE2 starts a character of 3 bytes. 0x80 to 0xBF
            // can only continue a character, so one found here is noted and skipped alone, and
            // decoding resumes at the next byte.
            std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
            if (length == 0) {
                note_unknown(std::string_view(data).substr(i, 1));
                ++i;
                continue;
            }
            if (i + length > data.size()) {
                partial_ = data.substr(i);
                return;
            }
            // The mask leaves the payload bits of the first byte, and each further byte adds six.
            // For E2 94 80: 0x2, then 0x94, then 0x2500, a horizontal line.
            std::uint32_t cp = b & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
            for (std::size_t k = 1; k < length; ++k) {
                cp = (cp << 6) | (static_cast<std::uint8_t>(data[i + k]) & 0x3Fu);
            }
            // A C1 control code arriving as a character would act on a real terminal.
            if (cp >= 0x80 && cp <= 0x9F) note_unknown("C1 control character");
            put(static_cast<char32_t>(cp));
            i += length;
        }
    }
}

// A character in the last column leaves the cursor there and only marks a wrap; the next character
// carries it out. Filling the bottom right cell therefore does not scroll the screen by itself.
// With auto_wrap_ off the mark is dropped, and further characters overwrite the last column.
void VirtualTerminal::put(char32_t ch) {
    if (wrap_pending_ && auto_wrap_) {
        col_ = 0;
        line_feed();
    }
    wrap_pending_ = false;
    if (insert_mode_) {
        // Goes from the right so that each cell is read before it is overwritten; the character in
        // the last column is lost.
        for (int c = cols_ - 1; c > col_; --c) cell(row_, c) = cell(row_, c - 1);
    }
    TermCell& t = cell(row_, col_);
    t.ch = ch;
    t.fg = pen_.fg;
    t.bg = pen_.bg;
    t.bold = pen_.bold;
    t.blink = pen_.blink;
    t.reverse = pen_.reverse;
    // Kept for CSI b, which repeats it.
    last_char_ = ch;
    if (col_ == cols_ - 1) {
        wrap_pending_ = true;
    } else {
        ++col_;
    }
}

void VirtualTerminal::control(std::uint8_t b) {
    switch (b) {
        case '\r':
            col_ = 0;
            wrap_pending_ = false;
            break;
        case '\n':
        case 0x0B:
        // Vertical tab and form feed act as a line feed. The column stays, so a new line at the
        // left edge needs a carriage return too.
        case 0x0C:
            line_feed();
            break;
        case '\b':
            if (col_ > 0) --col_;
            wrap_pending_ = false;
            break;
        case '\t':
            // Tab stops are fixed at every 8th column: from column 3 to 8, from 8 to 16. Past the
            // last stop the cursor halts in the last column.
            col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8);
            break;
        case 0x07:
            ++bells_;
            break;
        case 0x0F:  // shift in: the G0 set, the only one drawn with
            shifted_out_ = false;
            break;
        case 0x0E:  // shift out: the G1 set, which nothing here draws with
            shifted_out_ = true;
            break;
        case 0x18:  // CAN outside a sequence: nothing to cancel
            break;
        default:
            note_unknown(std::string(1, static_cast<char>(b)));
            break;
    }
}

// Scrolls only when the cursor is exactly on the last line of the region. Below the region it
// moves down and then stays on the last screen row without scrolling, so status lines kept there
// do not move.
void VirtualTerminal::line_feed() {
    wrap_pending_ = false;
    if (row_ == bottom_) {
        scroll_up(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
        ++row_;
    }
}

// Going from the top down, row r + n still has its old content when it is copied. An n larger than
// the region blanks all of it. The new lines come from blank(), so they take the pen's current
// colours.
void VirtualTerminal::scroll_up(int top, int bottom, int n) {
    for (int r = top; r <= bottom; ++r) {
        for (int c = 0; c < cols_; ++c) {
            cell(r, c) = r + n <= bottom ? cell(r + n, c) : blank();
        }
    }
}

// The mirror of scroll_up, from the bottom up for the same reason. With region 2 to 5 and n = 1,
// row 5 takes row 4, 4 takes 3, 3 takes 2, and row 2 becomes blank.
void VirtualTerminal::scroll_down(int top, int bottom, int n) {
    for (int r = bottom; r >= top; --r) {
        for (int c = 0; c < cols_; ++c) {
            cell(r, c) = r - n >= top ? cell(r - n, c) : blank();
        }
    }
}

void VirtualTerminal::erase(int row, int from_col, int to_col) {
    // Limiting the range here lets callers pass an end beyond the row, as CSI X does with a large
    // count.
    for (int c = std::max(from_col, 0); c < std::min(to_col, cols_); ++c) cell(row, c) = blank();
}

// text starts at the ESC. A return of 0 is given only before anything has been changed or noted,
// because feed then presents the same bytes again; a new branch must keep to that or its effect
// would happen twice.
std::size_t VirtualTerminal::escape(std::string_view text) {
    if (text.size() < 2) return 0;
    const char kind = text[1];
    if (kind == '[') {
        std::size_t i = 2;
        // Collects parameters and intermediates together up to the final byte. In ESC [ 1;31 m, i
        // stops at 6, so params is "1;31" and 7 bytes are used.
        while (i < text.size() && static_cast<std::uint8_t>(text[i]) >= 0x20 &&
               static_cast<std::uint8_t>(text[i]) <= 0x3F) {
            ++i;
        }
        if (i == text.size()) return 0;
        const auto final_byte = static_cast<std::uint8_t>(text[i]);
        if (final_byte < 0x40 || final_byte > 0x7E) {
            note_unknown(text.substr(0, i + 1));
            return i + 1;
        }
        csi(text.substr(2, i - 2), static_cast<char>(final_byte), text.substr(0, i + 1));
        return i + 1;
    }
    if (kind == ']' || kind == '_' || kind == 'P' || kind == '^' || kind == 'X') {
        // A string sequence (operating system command, application program command, device
        // control, privacy message, start of string), read as tmux reads it: only the
        // string terminator ESC backslash ends it, and BEL ends an operating system command
        // too. Every other byte, an ESC that starts no terminator and CAN included, belongs
        // to the string, so a string left open swallows all that follows.
        for (std::size_t i = 2; i < text.size(); ++i) {
            if (text[i] == '\x07' && kind == ']') {
                // OSC 104 resets the colour palette: nothing on the screen changes.
                if (text.substr(0, i) != "\x1b]104") note_unknown(text.substr(0, i + 1));
                return i + 1;
            }
            if (text[i] == '\x1b') {
                // This ESC may be the first half of the terminator, with the backslash still to
                // come, so the decision waits for more input.
                if (i + 1 == text.size()) return 0;
                if (text[i + 1] != '\\') continue;
                // An empty device control string ends one a program left open.
                if (kind != '_' && !(kind == 'P' && i == 2)) note_unknown(text.substr(0, i + 2));
                return i + 2;
            }
        }
        // The whole open string goes to partial_, so nothing after it reaches the screen until its
        // terminator arrives.
        return 0;
    }
    if (kind == '%') {  // the character coding: UTF-8 here, whatever is asked
        return text.size() < 3 ? 0 : 3;
    }
    if (kind == '(' || kind == ')' || kind == '*' || kind == '+') {
        if (text.size() < 3) return 0;
        // Only G0 is followed: '0' turns line drawing on and any other set turns it off. Choices
        // for the other sets are read past without effect.
        if (kind == '(') line_drawing_ = text[2] == '0';
        return 3;
    }
    switch (kind) {
        case '7':
            // This one saved position is shared by ESC 7 and 8, CSI s and u, and mode 1049; a
            // later save replaces an earlier one.
            saved_row_ = row_;
            saved_col_ = col_;
            break;
        case '8':
            row_ = saved_row_;
            col_ = saved_col_;
            // The screen may have shrunk since the position was saved.
            clamp_cursor();
            break;
        case 'M':
            // The reverse of line_feed: the region scrolls down only when the cursor is on its
            // first line, and above the region the cursor stops at row 0.
            if (row_ == top_) {
                scroll_down(top_, bottom_, 1);
            } else if (row_ > 0) {
                --row_;
            }
            break;
        case 'D':
            line_feed();
            break;
        case 'E':
            col_ = 0;
            line_feed();
            break;
        case '=':
        case '>':
        case '\\':  // a string terminator with no string to end
            break;
        default:
            note_unknown(text.substr(0, 2));
            break;
    }
    return 2;
}

// params is the text between the bracket and the final byte; whole is the complete sequence,
// needed only to report it.
void VirtualTerminal::csi(std::string_view params, char final_byte, std::string_view whole) {
    const bool private_mode = !params.empty() && (params[0] == '?' || params[0] == '>');
    const std::vector<int> p = numbers_of(private_mode ? params.substr(1) : params);
    // An intermediate byte gives the final byte another meaning, so such a sequence is reported
    // instead of being taken for the plain one.
    const bool has_intermediate = params.find_first_of(" !\"#$%&'()*+,-./") != params.npos;
    if (has_intermediate) {
        note_unknown(whole);
        return;
    }
    switch (final_byte) {
        case 'm':
            // CSI > 4 m: xterm's modified keys as the terminal had them; nothing on screen.
            if (params == ">4") return;
            if (private_mode) {
                note_unknown(whole);
                return;
            }
            // CSI m without parameters is a reset, the same as CSI 0 m.
            sgr(p.empty() ? std::vector<int>{0} : p);
            return;
        case 'H':
        case 'f':
            // Positions count from 1 on the wire and from 0 here. In origin mode rows count from
            // the region: with top_ at 4, CSI 3;10 H gives row 6, column 9.
            row_ = param(p, 0, 1) - 1 + (origin_mode_ ? top_ : 0);
            col_ = param(p, 1, 1) - 1;
            clamp_cursor();
            return;
        case 'A':
            // A cursor at or below the region's first line stops at that line; one already above
            // the region can go up to row 0. CSI B below does the same downwards with bottom_.
            row_ = std::max(row_ >= top_ ? top_ : 0, row_ - param(p, 0, 1));
            wrap_pending_ = false;
            return;
        case 'B':
            row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + param(p, 0, 1));
            wrap_pending_ = false;
            return;
        case 'C':
            col_ = std::min(cols_ - 1, col_ + param(p, 0, 1));
            wrap_pending_ = false;
            return;
        case 'D':
            col_ = std::max(0, col_ - param(p, 0, 1));
            wrap_pending_ = false;
            return;
        case 'G':
            col_ = param(p, 0, 1) - 1;
            clamp_cursor();
            return;
        case 'd':
            row_ = param(p, 0, 1) - 1;
            clamp_cursor();
            return;
        case 'J': {
            const int mode = p.empty() ? 0 : p[0];
            if (mode == 0) {
                erase(row_, col_, cols_);
                for (int r = row_ + 1; r < rows_; ++r) erase(r, 0, cols_);
            } else if (mode == 1) {
                for (int r = 0; r < row_; ++r) erase(r, 0, cols_);
                // The cell under the cursor is erased too, hence col_ + 1, as erase excludes its
                // end. None of the J and K forms moves the cursor.
                erase(row_, 0, col_ + 1);
            } else {
                for (int r = 0; r < rows_; ++r) erase(r, 0, cols_);
            }
            return;
        }
        case 'K': {
            const int mode = p.empty() ? 0 : p[0];
            if (mode == 0) erase(row_, col_, cols_);
            if (mode == 1) erase(row_, 0, col_ + 1);
            if (mode == 2) erase(row_, 0, cols_);
            return;
        }
        case 'X':
            erase(row_, col_, col_ + param(p, 0, 1));
            return;
        case '@': {
            // Opens n blanks at the cursor, working from the right so that cell c - n is still the
            // old one. What is pushed past the last column is lost.
            const int n = param(p, 0, 1);
            for (int c = cols_ - 1; c >= col_; --c)
                cell(row_, c) = c - n >= col_ ? cell(row_, c - n) : blank();
            return;
        }
        case 'P': {
            // Closes up n characters at the cursor, so this copy runs from the left, and blanks
            // enter at the right end.
            const int n = param(p, 0, 1);
            for (int c = col_; c < cols_; ++c)
                cell(row_, c) = c + n < cols_ ? cell(row_, c + n) : blank();
            return;
        }
        case 'L':
            // Inserting lines is scrolling down the part of the region from the cursor to bottom_;
            // lines above the cursor and below the region stay. Outside the region only the column
            // changes. CSI M deletes lines the same way with scroll_up.
            if (row_ >= top_ && row_ <= bottom_) scroll_down(row_, bottom_, param(p, 0, 1));
            col_ = 0;
            return;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) scroll_up(row_, bottom_, param(p, 0, 1));
            col_ = 0;
            return;
        case 'S':
            scroll_up(top_, bottom_, param(p, 0, 1));
            return;
        case 'T':
            scroll_down(top_, bottom_, param(p, 0, 1));
            return;
        case 'r':
            // Both ends are inclusive and count from 1: CSI 5;20 r gives top_ 4 and bottom_ 19.
            // Missing values mean the screen's edges. A region needs at least two rows within the
            // screen; otherwise the whole screen is used, which keeps the scroll functions inside
            // cells_.
            top_ = param(p, 0, 1) - 1;
            bottom_ = param(p, 1, rows_) - 1;
            if (top_ < 0 || bottom_ >= rows_ || top_ >= bottom_) {
                top_ = 0;
                bottom_ = rows_ - 1;
            }
            row_ = 0;
            col_ = 0;
            wrap_pending_ = false;
            return;
        case 'b':
            // Goes through put, so the copies wrap, scroll and take the current pen like typed
            // text.
            for (int n = param(p, 0, 1); n > 0; --n) put(last_char_);
            return;
        case 's':
            saved_row_ = row_;
            saved_col_ = col_;
            return;
        case 'u':
            row_ = saved_row_;
            col_ = saved_col_;
            clamp_cursor();
            return;
        case 't':
            // A window-size request (8; rows; columns): the terminal is left to the test,
            // which resizes it or not. The rest (the title stack) shows nothing.
            if (!private_mode && p.size() == 3 && p[0] == 8) size_requests_.push_back({p[1], p[2]});
            return;
        case 'c':  // the Linux console's cursor shape ("CSI ? n c")
            if (!private_mode) note_unknown(whole);
            return;
        case 'h':
        case 'l': {
            const bool on = final_byte == 'h';
            // One sequence may set several modes, as in CSI ? 12;25 h, so each number is handled
            // by itself.
            for (const int mode : p) {
                if (private_mode) {
                    switch (mode) {
                        case 25:
                            cursor_visible_ = on;
                            break;
                        case 1049:
                            // Entering saves the cursor and leaving brings it back. Both clear the
                            // cells to the default colours, not the pen's as an erase would.
                            if (on) {
                                saved_row_ = row_;
                                saved_col_ = col_;
                            }
                            alternate_ = on;
                            // The other screen's content is not kept: unknown to the test.
                            for (auto& t : cells_) t = TermCell{};
                            if (!on) {
                                row_ = saved_row_;
                                col_ = saved_col_;
                                clamp_cursor();
                            }
                            break;
                        case 7:
                            auto_wrap_ = on;
                            break;
                        case 1036:  // meta sends Escape
                            meta_sends_escape_ = on;
                            break;
                        case 5:
                            reverse_screen_ = on;
                            break;
                        case 6:  // origin mode: the cursor placed within the scrolling region
                            origin_mode_ = on;
                            row_ = origin_mode_ ? top_ : 0;
                            col_ = 0;
                            wrap_pending_ = false;
                            break;
                        case 1:     // cursor keys mode
                        case 12:    // cursor blinking
                        case 1034:  // eighth bit as meta
                        case 1000:  // mouse reports: X10, button and any-motion tracking,
                        case 1002:  // with UTF-8, SGR or urxvt coordinates; nothing here
                        case 1003:  // sends any
                        case 1005:
                        case 1006:
                        case 1015:
                        case 1004:  // focus reports
                        case 2004:  // bracketed paste
                            break;
                        default:
                            note_unknown(whole);
                            break;
                    }
                } else if (mode == 4) {
                    insert_mode_ = on;
                } else {
                    note_unknown(whole);
                }
            }
            return;
        }
        default:
            note_unknown(whole);
            return;
    }
}

// Changes only the pen, so cells already drawn keep their look. Codes apply from left to right:
// 0;1;31 resets, then sets bold and colour 1. The list is recorded first, so sgr_seen_ also has
// the lists with unknown codes.
void VirtualTerminal::sgr(const std::vector<int>& p) {
    sgr_seen_.push_back(p);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        if (v == 0) {
            pen_ = Pen{};
        } else if (v == 1) {
            pen_.bold = true;
        } else if (v == 5) {
            pen_.blink = true;
        } else if (v == 7) {
            pen_.reverse = true;
        } else if (v == 22) {
            pen_.bold = false;
        } else if (v == 25) {
            pen_.blink = false;
        } else if (v == 27) {
            pen_.reverse = false;
        } else if (v >= 30 && v <= 37) {
            pen_.fg = v - 30;
        } else if (v == 39) {
            pen_.fg = kDefaultColour;
        } else if (v >= 40 && v <= 47) {
            pen_.bg = v - 40;
        } else if (v == 49) {
            pen_.bg = kDefaultColour;
        } else if (v >= 90 && v <= 97) {
            // The bright colours follow the first eight: 91 gives colour 9.
            pen_.fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
            pen_.bg = v - 100 + 8;
        } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? pen_.fg : pen_.bg) = p[i + 2];
            // 38;5;196 is one colour in three numbers. Without this skip the 5 would be read again
            // as blink.
            i += 2;
        } else if (v == 10) {
            // The Linux console's primary font: nothing to show.
        } else {
            note_unknown("SGR " + std::to_string(v));
        }
    }
}

}  // namespace vk::harness
