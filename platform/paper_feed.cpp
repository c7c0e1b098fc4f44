/*
 * Walks a print head over a page of 66 lines by 80 columns and hands each page to a callback as it
 * leaves. Control bytes move the position, and strike() records glyphs there. Both a full line and
 * a full page are left standing until something more needs room, so line_ and column_ may rest one
 * past their last index.
 */
#include "platform/paper_feed.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vk {

namespace {
constexpr std::uint8_t kNul = 0;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr int kTabStop = 8;
}  // namespace

bool PrintedPage::blank() const {
    return std::all_of(lines.begin(), lines.end(), [](const auto& l) { return l.empty(); });
}

std::string PrintedPage::text_of_line(int line) const {
    std::string text(kColumns, ' ');
    // Glyphs come in strike order, so the later of two in one column wins. The line must be 0 to
    // 65.
    for (const PrintedGlyph& g : lines[static_cast<std::size_t>(line)]) {
        text[static_cast<std::size_t>(g.column)] = static_cast<char>(g.ch);
    }
    const auto end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

PaperFeed::PaperFeed(std::function<void(const PrintedPage&)> eject) : eject_(std::move(eject)) {}

void PaperFeed::eject_page() {
    // The callback gets a reference to page_, which is cleared right after, so a receiver that
    // keeps the page must copy it.
    eject_(page_);
    page_ = PrintedPage{};
    line_ = 0;
    column_ = 0;
}

void PaperFeed::next_line() {
    // A full page waits here: 66 line feeds and then a form feed give one page, not two.
    if (line_ == PrintedPage::kLines) eject_page();
    ++line_;
}

void PaperFeed::strike(std::uint8_t ch) {
    if (column_ == PrintedPage::kColumns) {
        next_line();
        column_ = 0;
    }
    if (line_ == PrintedPage::kLines) eject_page();
    page_.lines[static_cast<std::size_t>(line_)].push_back(PrintedGlyph{column_, ch});
    ++column_;
    marked_ = true;
}

void PaperFeed::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto ch = static_cast<std::uint8_t>(c);
        switch (ch) {
            case kNul:
                break;
            case kCarriageReturn:
                column_ = 0;
                break;
            case kLineFeed:
                next_line();
                break;
            case kFormFeed:
                eject_page();
                break;
            case kTab:
                // Column 5 goes to 8; column 79 goes to 80, a full line, and a tab there stays
                // put.
                column_ = std::min((column_ / kTabStop + 1) * kTabStop, PrintedPage::kColumns);
                break;
            case kBackspace:
                if (column_ > 0) --column_;
                break;
            case ' ':
                // A blank strikes nothing but moves the head like any glyph.
                if (column_ == PrintedPage::kColumns) {
                    next_line();
                    column_ = 0;
                }
                ++column_;
                break;
            default:
                strike(ch);
        }
    }
}

void PaperFeed::finish() {
    if (!page_.blank()) eject_page();
    page_ = PrintedPage{};
    line_ = 0;
    column_ = 0;
}

}  // namespace vk
