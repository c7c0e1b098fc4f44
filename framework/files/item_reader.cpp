#include "framework/files/item_reader.h"

#include <utility>

#include "framework/text.h"
#include "platform/dos_error.h"

namespace vk {

namespace {
constexpr char kEndOfFileMark = '\x1A';

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}
}  // namespace

bool cuts_quoted_item(char c) {
    return c == '"' || is_line_end(c) || c == kEndOfFileMark;
}

ItemReader::ItemReader(std::string text, std::string file_name)
    : text_(std::move(text)), file_name_(std::move(file_name)) {
    end_ = text_.find(kEndOfFileMark);
    if (end_ == std::string::npos) end_ = text_.size();
}

ItemReader::Item ItemReader::next_item() {
    while (!at_end() && peek() == ' ') ++pos_;
    if (at_end()) throw DosError(DosErrorCode::kInputPastEnd, file_name_, line_);

    Item item;
    if (peek() == '"') {
        item.quoted = true;
        const std::size_t start = ++pos_;
        while (!at_end() && peek() != '"' && !is_line_end(peek())) ++pos_;
        item.text = text_.substr(start, pos_ - start);
        if (!at_end() && peek() == '"') ++pos_;
        while (!at_end() && peek() != ',' && !is_line_end(peek())) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (!at_end() && peek() != ',' && !is_line_end(peek())) ++pos_;
        item.text = text_.substr(start, pos_ - start);
    }
    end_item();
    return item;
}

std::string ItemReader::next_string() {
    Item item = next_item();
    if (item.quoted) return std::move(item.text);
    return rtrim(item.text);
}

// Steps over what ended the item: a comma, a line end, or the end of the file, which
// closes the last line even when its CR LF is missing. After a comma the rest of the line
// is the next item, even when it is empty.
void ItemReader::end_item() {
    if (at_end()) {
        ++line_;
        return;
    }
    if (peek() == ',') {
        ++pos_;
        return;
    }
    if (peek() == '\r') ++pos_;
    if (!at_end() && peek() == '\n') ++pos_;
    ++line_;
}

}  // namespace vk
