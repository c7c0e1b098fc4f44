#include "platform/host/curses_display.h"

// The one place that talks to curses.
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"
#include "platform/host/resize_signal.h"
#include "platform/host/terminal_resets.h"
#include "platform/host/write_all.h"

namespace vk {

namespace {

// The PC numbers its colours blue-first, ANSI red-first.
constexpr std::array<short, 8> kPcToAnsi = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                            COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Colour pair 0 is white on black, the PC's default attribute 07h.
constexpr int kPairZeroKey = COLOR_WHITE * 8 + COLOR_BLACK;

bool codeset_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Wide characters need a UTF-8 character type. Only LC_CTYPE is touched, so number
// formatting stays the same whatever the host's language.
bool ensure_utf8_locale() {
    std::setlocale(LC_CTYPE, "");
    if (codeset_is_utf8()) return true;
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return codeset_is_utf8();
}

// A terminfo string without its padding delays ("$<5>"), which only a terminal from
// before flow control needed.
std::string capability(const char* name) {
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

// What the drawing needs of the terminal that the terminal type lacks, as a text.
const char* missing_capability() {
    if (capability("cup").empty()) return "move the cursor";
    if (capability("clear").empty()) return "clear the screen";
    return nullptr;
}

// Mouse reports (X10, button and any-motion tracking; UTF-8, SGR and urxvt coordinates),
// focus reports and bracketed paste off; normal cursor keys.
constexpr std::string_view kHostModesOff =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l"
    "\x1b[?1004l\x1b[?2004l\x1b[?1l";

// xterm's "meta sends Escape": Alt with a key as Esc and the key. Without it a stock xterm
// sends Alt+H as the character with the eighth bit set, "è" in UTF-8, which is a character
// the user could have typed and stays one.
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeOff = "\x1b[?1036l";

// The window-size request of xterm and the terminals that follow it: rows, then columns.
std::string size_request(CursesDisplay::Size size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.cols) + "t";
}

std::optional<CursesDisplay::Size> terminal_size(int fd) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
    return CursesDisplay::Size{ws.ws_row, ws.ws_col};
}

bool large_enough(CursesDisplay::Size size) {
    return size.rows >= kScreenRows && size.cols >= kScreenCols;
}

}  // namespace

struct CursesDisplay::Curses {
    struct Style {
        attr_t attrs;
        short pair;
    };

    SCREEN* screen = nullptr;
    bool utf8 = true;
    bool colours = false;
    bool sixteen_colours = false;  // bright colours are indices 8-15, not bold
    short next_pair = 1;
    std::array<short, 16 * 8> pair_of{};  // by foreground * 8 + background; -1: none yet
    std::array<std::optional<Style>, 256> style_of_attr{};

    void select() const { set_term(screen); }

    short pair_for(int fg, int bg) {
        const int key = fg * 8 + bg;
        if (key == kPairZeroKey) return 0;
        short& pair = pair_of[static_cast<std::size_t>(key)];
        if (pair < 0) {
            if (next_pair < COLOR_PAIRS &&
                init_pair(next_pair, static_cast<short>(fg), static_cast<short>(bg)) == OK) {
                pair = next_pair++;
            } else {
                pair = 0;  // out of pairs: white on black is the least wrong
            }
        }
        return pair;
    }

    Style style(std::uint8_t attr) {
        std::optional<Style>& cached = style_of_attr[attr];
        if (cached) return *cached;
        const int fg = attr_fg(attr);
        const int bg = attr_bg(attr);
        const bool bright = (fg & 0x08) != 0;
        Style s{attr_blink(attr) ? A_BLINK : A_NORMAL, 0};
        if (colours) {
            int fg_index = kPcToAnsi[static_cast<std::size_t>(fg & 0x07)];
            if (bright && sixteen_colours) {
                fg_index += 8;
            } else if (bright) {
                s.attrs |= A_BOLD;
            }
            s.pair = pair_for(fg_index, kPcToAnsi[static_cast<std::size_t>(bg)]);
        } else {
            // Without colour, as on a monochrome adapter: a light background is reverse
            // video, a bright foreground is bold.
            if (bg != 0) s.attrs |= A_REVERSE;
            if (bright) s.attrs |= A_BOLD;
        }
        cached = s;
        return s;
    }
};

CursesDisplay::CursesDisplay(std::FILE* out, std::FILE* in, const char* term_name)
    : curses_(std::make_unique<Curses>()), out_(out), output_fd_(fileno(out)) {
    // Redirected, the screen would be a file of escape sequences and the keyboard would
    // decode whatever the file holds: neither is the PC's.
    if (output_fd_ < 0 || isatty(output_fd_) == 0) {
        throw std::runtime_error("the screen output is not a terminal");
    }
    const int input_fd = fileno(in);
    if (input_fd < 0 || isatty(input_fd) == 0) {
        throw std::runtime_error("the keyboard input is not a terminal");
    }
    curses_->utf8 = ensure_utf8_locale();
    termios modes{};
    if (tcgetattr(output_fd_, &modes) == 0) original_modes_ = modes;

    const char* env_name = term_name != nullptr ? term_name : std::getenv("TERM");
    const std::string type_name = env_name != nullptr ? env_name : "";
    frames_ = std::make_unique<FrameOutput>(output_fd_);
    curses_->screen = newterm(term_name, frames_->curses_stream(), in);
    if (curses_->screen == nullptr) {
        throw std::runtime_error("cannot use the terminal \"" + type_name + "\"");
    }
    curses_->select();
    // Every cell is drawn at its place and the screen is cleared when it is taken over; a
    // terminal that can do neither would show the cells strung together.
    if (const char* missing = missing_capability()) {
        delscreen(curses_->screen);
        if (original_modes_) tcsetattr(output_fd_, TCSADRAIN, &*original_modes_);
        throw std::runtime_error("cannot use the terminal \"" + type_name + "\": it cannot " +
                                 missing);
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // the keyboard reads and decodes the bytes itself
    typeahead(-1);          // never cut a screen update short for pending keys
    if (has_colors() && start_color() == OK) {
        curses_->colours = true;
        curses_->sixteen_colours = COLORS >= 16;
        curses_->pair_of.fill(-1);
    }
    build_reset_sequence();
    if (tcgetattr(output_fd_, &modes) == 0) program_modes_ = modes;
    frames_->collect();
    // From here the size is asked for only when the terminal says it changed; curses'
    // own handler of the signal is replaced, the drawing follows the size itself.
    resize_signal::install();
}

void CursesDisplay::build_reset_sequence() {
    curses_->select();
    reset_sequence_.clear();
    for (const char* name : {"sgr0", "op", "cnorm", "rmcup"}) reset_sequence_ += capability(name);
    reset_sequence_ += kMetaSendsEscapeOff;
    if (size_before_) reset_sequence_ += size_request(*size_before_);
}

void CursesDisplay::take_size_before(Size size) {
    size_before_ = size;
    build_reset_sequence();
}

CursesDisplay::~CursesDisplay() {
    restore();
    delscreen(curses_->screen);
}

std::optional<CursesDisplay::Size> CursesDisplay::query_size() const {
    ++size_queries_;
    return terminal_size(output_fd_);
}

bool CursesDisplay::size_may_have_changed() const {
    return !size_known_ || resize_signal::count() != followed_resizes_;
}

bool CursesDisplay::follow_size() {
    if (size_may_have_changed()) {
        // Taken before asking, so that a change signalled meanwhile is followed next time.
        followed_resizes_ = resize_signal::count();
        size_known_ = true;
        const auto size = query_size();
        if (size && (size->rows != LINES || size->cols != COLS)) resizeterm(size->rows, size->cols);
    }
    if (LINES == drawn_rows_ && COLS == drawn_cols_) return false;
    drawn_rows_ = LINES;
    drawn_cols_ = COLS;
    return true;
}

bool CursesDisplay::ask_to_grow() {
    const Size now{LINES, COLS};
    write_all(output_fd_,
              size_request({std::max(now.rows, kScreenRows), std::max(now.cols, kScreenCols)}));
    constexpr int kStepMs = 10;
    for (int waited = 0; waited < kResizeWaitMs; waited += kStepMs) {
        ::usleep(kStepMs * 1000);
        const auto size = terminal_size(output_fd_);
        if (!size || !large_enough(*size)) continue;
        size_known_ = false;  // grown: the next look at the size asks, signal or not
        if (!size_before_) {
            size_before_ = now;
            build_reset_sequence();
            if (on_reset_change_) on_reset_change_();
        }
        return true;
    }
    return false;
}

void CursesDisplay::show_notice() {
    werase(stdscr);
    // Each line wrapped by curses at the right edge when the terminal is narrower still.
    const std::string lines[] = {
        kTooSmallNotice,
        "This terminal is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
        "Make it larger, or leave with Ctrl+C.",
    };
    int row = 0;
    for (const std::string& line : lines) {
        if (row >= LINES) break;
        mvwaddstr(stdscr, row, 0, line.c_str());
        row += (static_cast<int>(line.size()) + COLS - 1) / COLS;
    }
    if (cursor_mode_ != 0) {
        curs_set(0);
        cursor_mode_ = 0;
    }
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    frames_->send();
    notice_shown_ = true;
    shown_valid_ = false;
}

void CursesDisplay::draw_cell(int index, const Cell& cell) {
    const Curses::Style style = curses_->style(cell.attr);
    char32_t glyph = cp437_to_unicode(cell.ch);
    if (!curses_->utf8 && glyph >= 0x80) glyph = U'?';
    const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    cchar_t wide{};
    setcchar(&wide, text, style.attrs, style.pair, nullptr);
    // The bottom right cell of an 80 x 25 terminal reports ERR (the cursor cannot move on)
    // but is drawn all the same.
    mvwadd_wch(stdscr, index / kScreenCols, index % kScreenCols, &wide);
}

void CursesDisplay::place_cursor(const TextScreen& screen) {
    const int mode = screen.cursor_visible() ? 1 : 0;
    if (mode == 1) wmove(stdscr, screen.cursor_row() - 1, screen.cursor_col() - 1);
    leaveok(stdscr, mode == 0 ? TRUE : FALSE);
    if (mode != cursor_mode_) {
        curs_set(mode);
        cursor_mode_ = mode;
    }
}

void CursesDisplay::present(const TextScreen& screen) {
    curses_->select();
    if (restored_) {
        // Back from the host: the terminal shows whatever it showed meanwhile, and keeps
        // the modes a host program switched on and left on. A string left open would
        // swallow the whole screen, so it is ended first; the drawing modes are put back
        // before anything is drawn. Mouse or focus reports and bracketed pastes would
        // arrive as keys (a click as letters that start activities), so they are switched
        // off again.
        write_all(output_fd_, kEndOpenString);
        write_all(output_fd_, kPlainText);
        write_all(output_fd_, kDrawingModes);
        write_all(output_fd_, kHostModesOff);
        // Curses no longer reaches the terminal's modes when it gathers its output.
        if (frames_->collecting() && program_modes_) {
            tcsetattr(output_fd_, TCSADRAIN, &*program_modes_);
        }
        restored_ = false;
        shown_valid_ = false;
        cursor_mode_ = -1;
        clearok(curscr, TRUE);
    }
    if (!meta_escape_on_) {
        write_all(output_fd_, kMetaSendsEscapeOn);
        meta_escape_on_ = true;
    }
    bool resized = follow_size();
    if ((LINES < kScreenRows || COLS < kScreenCols) && !asked_to_grow_) {
        asked_to_grow_ = true;
        if (ask_to_grow()) resized = follow_size() || resized;
    }
    if (LINES < kScreenRows || COLS < kScreenCols) {
        if (resized || !notice_shown_) show_notice();
        return;
    }
    if (resized || notice_shown_) {
        werase(stdscr);
        clearok(curscr, TRUE);
        shown_valid_ = false;
        notice_shown_ = false;
    }
    const auto& cells = screen.cells();
    const bool same_screen = shown_valid_ && shown_screen_ == screen.id();
    for (int row = 0; row < kScreenRows; ++row) {
        const std::uint64_t stamp = screen.row_stamp(row + 1);
        auto& shown_stamp = shown_row_stamps_[static_cast<std::size_t>(row)];
        if (same_screen && shown_stamp == stamp) continue;  // nothing written to it since
        shown_stamp = stamp;
        for (int i = row * kScreenCols; i < (row + 1) * kScreenCols; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (shown_valid_ && shown_[at] == cells[at]) continue;
            draw_cell(i, cells[at]);
            shown_[at] = cells[at];
        }
    }
    shown_valid_ = true;
    shown_screen_ = screen.id();
    place_cursor(screen);
    wnoutrefresh(stdscr);
    doupdate();
    frames_->send();
}

void CursesDisplay::restore() {
    if (restored_) return;
    curses_->select();
    endwin();
    frames_->send();
    std::fflush(out_);
    std::string undo;
    if (meta_escape_on_) undo += kMetaSendsEscapeOff;
    meta_escape_on_ = false;
    asked_to_grow_ = false;  // taken again, a terminal that is small again is asked again
    if (size_before_) {
        undo += size_request(*size_before_);
        size_before_.reset();
        build_reset_sequence();
        if (on_reset_change_) on_reset_change_();
    }
    write_all(output_fd_, undo);
    if (frames_->collecting() && original_modes_) {
        tcsetattr(output_fd_, TCSADRAIN, &*original_modes_);
    }
    restored_ = true;
}

void CursesDisplay::hand_over() {
    if (restored_) return;
    curses_->select();
    frames_->send();
    std::fflush(out_);
    std::string undo;
    for (const char* name : {"sgr0", "op", "cnorm"}) undo += capability(name);
    write_all(output_fd_, undo);
    if (original_modes_) tcsetattr(output_fd_, TCSADRAIN, &*original_modes_);
    restored_ = true;
}

bool CursesDisplay::screen_hidden() const {
    if (notice_shown_) return true;
    // The size the screen was drawn at still holds unless the terminal said otherwise.
    if (!size_may_have_changed()) return false;
    // Made smaller since the last drawing: the notice comes with the next one.
    const auto size = terminal_size(output_fd_);
    return size && !large_enough(*size);
}

void CursesDisplay::bell() {
    curses_->select();
    beep();
    frames_->send();
}

}  // namespace vk
