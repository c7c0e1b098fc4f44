#pragma once
// How LPT1 moves paper and head for the bytes it is sent (CR, LF, FF, TAB, BS as a printer
// does, any other byte its PC glyph), so printed pages can be drawn and checked.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct PrintedGlyph {
    int column = 0;  // 0 to 79
    std::uint8_t ch = 0;
    bool operator==(const PrintedGlyph&) const = default;
};

struct PrintedPage {
    static constexpr int kLines = 66;
    static constexpr int kColumns = 80;
    // Every glyph struck on each line, in the order it was struck (an overprint adds a
    // glyph at a column that already has one).
    std::array<std::vector<PrintedGlyph>, kLines> lines;
    bool blank() const;
    // A line as text: the last glyph struck in each column, blanks elsewhere, trailing
    // blanks dropped.
    std::string text_of_line(int line) const;
};

class PaperFeed {
  public:
    // eject gets every page as it leaves the printer.
    explicit PaperFeed(std::function<void(const PrintedPage&)> eject);

    void feed(std::string_view bytes);
    // The end of the job: the page in the printer comes out when anything was struck on
    // it; paper only fed on (line feeds after the last form feed) gives no page.
    void finish();

    // Whether any glyph was struck since the feed began.
    bool marked() const { return marked_; }

  private:
    void strike(std::uint8_t ch);
    void next_line();
    void eject_page();

    std::function<void(const PrintedPage&)> eject_;
    PrintedPage page_;
    int line_ = 0;    // PrintedPage::kLines: the page is full, the next one not yet begun
    int column_ = 0;  // PrintedPage::kColumns: the line is full
    bool marked_ = false;
};

}  // namespace vk
