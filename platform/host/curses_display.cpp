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

// What the drawing needs of the terminal that the terminal type lacks, as a text.
const char* missing_capability() {
    if (terminal_string("cup").empty()) return "move the cursor";
    if (terminal_string("clear").empty()) return "clear the screen";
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
    SCREEN* screen = nullptr;
    bool utf8 = true;
    bool colours = false;
    bool sixteen_colours = false;  // bright colours are indices 8-15, not bold

    void select() const { set_term(screen); }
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
    curses_->screen = newterm(term_name, out, in);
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
    }
    frames_ = std::make_unique<FrameWriter>(
        FrameWriter::Options{curses_->utf8, curses_->colours, curses_->sixteen_colours});
    build_reset_sequence();
    if (tcgetattr(output_fd_, &modes) == 0) program_modes_ = modes;
    // From here the size is asked for only when the terminal says it changed; curses'
    // own handler of the signal is replaced, the drawing follows the size itself.
    resize_signal::install();
}

void CursesDisplay::build_reset_sequence() {
    curses_->select();
    reset_sequence_.clear();
    for (const char* name : {"sgr0", "op", "cnorm", "rmcup"})
        reset_sequence_ += terminal_string(name);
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
    curs_set(0);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    frames_->forget();
    frames_->cursor_mode_unknown();
    notice_shown_ = true;
    shown_valid_ = false;
}

void CursesDisplay::clear_terminal() {
    werase(stdscr);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    frames_->forget();
    frames_->cursor_mode_unknown();
    shown_valid_ = false;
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
        // Handed over, the terminal was given its modes without curses knowing.
        if (program_modes_) tcsetattr(output_fd_, TCSADRAIN, &*program_modes_);
        restored_ = false;
        shown_valid_ = false;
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
        first_frame_ = false;
        return;
    }
    frames_->set_size(LINES, COLS);
    frames_->begin();
    if (resized || notice_shown_ || !shown_valid_) {
        if (first_frame_) {
            // Curses has just taken the terminal: the frame clears it itself.
            frames_->clear();
            shown_valid_ = false;
        } else {
            clear_terminal();
        }
        notice_shown_ = false;
    }
    first_frame_ = false;
    const auto& cells = screen.cells();
    const bool same_screen = shown_valid_ && shown_screen_ == screen.id();
    for (int row = 0; row < kScreenRows; ++row) {
        const std::uint64_t stamp = screen.row_stamp(row + 1);
        auto& shown_stamp = shown_row_stamps_[static_cast<std::size_t>(row)];
        if (same_screen && shown_stamp == stamp) continue;  // nothing written to it since
        shown_stamp = stamp;
        const auto first = static_cast<std::size_t>(row * kScreenCols);
        std::bitset<kScreenCols> changed;
        for (std::size_t col = 0; col < kScreenCols; ++col) {
            if (shown_valid_ && shown_[first + col] == cells[first + col]) continue;
            changed.set(col);
            shown_[first + col] = cells[first + col];
        }
        if (changed.any()) {
            frames_->row(row, std::span<const Cell, kScreenCols>(cells.data() + first, kScreenCols),
                         changed);
        }
    }
    shown_valid_ = true;
    shown_screen_ = screen.id();
    frames_->finish(screen.cursor_visible(), screen.cursor_row() - 1, screen.cursor_col() - 1);
    write_all(output_fd_, frames_->bytes());
}

void CursesDisplay::restore() {
    if (restored_) return;
    curses_->select();
    endwin();
    std::fflush(out_);
    // Curses shows the cursor again only where it hid it itself.
    std::string undo = terminal_string("cnorm");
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
    frames_->forget();
    frames_->cursor_mode_unknown();
    restored_ = true;
}

void CursesDisplay::hand_over() {
    if (restored_) return;
    curses_->select();
    std::fflush(out_);
    std::string undo;
    for (const char* name : {"sgr0", "op", "cnorm"}) undo += terminal_string(name);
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
}

}  // namespace vk
