#pragma once
// The PC's text screen on the host terminal, set up with ncursesw. Only cells that changed
// since the last present() are sent, each frame in one write; curses, which writes at each
// of its cursor movements, only takes the terminal, clears it and shows the size notice.
// A terminal smaller than 80 x 25 is asked once to grow (xterm and several others do) and,
// where it stays small, shows a notice with its size until it is made large enough; a
// larger one shows the screen at its top left. While the display has the terminal,
// xterm's "meta sends Escape" mode is on, so that Alt with a key arrives as Esc and the
// key, not as a character of the eighth bit.
#include <sys/ioctl.h>
#include <termios.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices.h"
#include "platform/host/curses_display_frame.h"
#include "platform/text_screen.h"

namespace vk {

class CursesDisplay final : public Display {
  public:
    static constexpr const char* kTooSmallNotice = "VANTORIK needs a terminal of at least 80 x 25";
    // How long a terminal asked to grow has to do so before the notice shows.
    static constexpr int kResizeWaitMs = 500;
    // The terminal's size in character cells.
    struct Size {
        int rows = 0;
        int cols = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };

    // Takes over the terminal on out/in. term_name picks the terminfo entry; null means
    // $TERM. Throws std::runtime_error when the terminal cannot be set up.
    explicit CursesDisplay(std::FILE* out = stdout, std::FILE* in = stdin,
                           const char* term_name = nullptr);
    ~CursesDisplay() override;
    CursesDisplay(const CursesDisplay&) = delete;
    CursesDisplay& operator=(const CursesDisplay&) = delete;

    void present(const TextScreen& screen) override;
    void restore() override;
    // For another program of the shell that takes the terminal over next: the terminal's
    // modes, colours and cursor as they were, but the alternate screen kept, so that the
    // host's screen does not show between the two programs; "meta sends Escape" and a
    // window made to grow stay as they are too, for the next program (size_before()).
    // restore() does nothing afterwards; when the next program cannot start,
    // reset_sequence() gives the terminal back whole.
    void hand_over();
    void bell() override;
    bool screen_hidden() const override;

    // How often the terminal has been asked for its size: once at the start and once
    // after each size change it signalled (SIGWINCH), never for a key or a frame.
    std::size_t size_queries() const { return size_queries_; }

    // What a signal handler needs to give the terminal back without calling curses: the
    // descriptor, the bytes that undo the drawing modes and the modes the terminal had.
    int output_fd() const { return output_fd_; }
    const std::string& reset_sequence() const { return reset_sequence_; }
    const std::optional<termios>& original_modes() const { return original_modes_; }
    // The size the terminal had before this display (or the program of the shell that
    // handed it over) made it grow; it is put back when the terminal is given back.
    std::optional<Size> size_before() const { return size_before_; }
    void take_size_before(Size size);
    // Called when reset_sequence() has changed (the terminal was made to grow), so that
    // whoever keeps a copy for a signal handler can take it afresh.
    void on_reset_change(std::function<void()> call) { on_reset_change_ = std::move(call); }

  private:
    struct Curses;  // the curses state, kept out of this header

    // Follows the terminal's size; true when everything must be drawn afresh.
    bool follow_size();
    // Asks the terminal to grow to at least 80 x 25 and waits for it a moment; true when
    // it did.
    bool ask_to_grow();
    // True when the terminal has signalled a size change not followed yet.
    bool size_may_have_changed() const;
    // The terminal's size now, or nullopt when it cannot tell.
    std::optional<Size> query_size() const;
    void show_notice();
    // Has curses clear the terminal (taking it again first when it was given back).
    void clear_terminal();
    void build_reset_sequence();

    std::unique_ptr<Curses> curses_;
    std::FILE* out_;
    int output_fd_;
    std::unique_ptr<FrameWriter> frames_;
    std::optional<termios> program_modes_;  // the modes the drawing runs in
    std::string reset_sequence_;
    std::optional<termios> original_modes_;
    std::optional<Size> size_before_;  // set while the terminal is larger than it was
    bool asked_to_grow_ = false;       // once each time the terminal is taken over
    bool meta_escape_on_ = false;      // "meta sends Escape" switched on by this display
    std::function<void()> on_reset_change_;

    std::array<Cell, kScreenCells> shown_{};  // what the terminal shows now
    bool shown_valid_ = false;
    // Which screen, and which writes to each of its rows, shown_ holds: a frame compares
    // only the rows written since.
    std::uint64_t shown_screen_ = 0;
    std::array<std::uint64_t, kScreenRows> shown_row_stamps_{};
    std::uint64_t followed_resizes_ = 0;  // the size changes signalled when last followed
    bool size_known_ = false;
    mutable std::size_t size_queries_ = 0;
    bool notice_shown_ = false;
    int drawn_rows_ = 0;  // the size the terminal had at the last drawing
    int drawn_cols_ = 0;
    bool restored_ = false;
    bool first_frame_ = true;  // nothing drawn since the terminal was taken
};

}  // namespace vk
