#include "framework/item_stream.h"

#include <utility>

namespace vk {

namespace {
constexpr int kEnd = -1;
constexpr char kEndOfFileMark = '\x1A';

bool ends_item(int c) {
    return c == kEnd || c == ',' || c == '\r' || c == '\n';
}
}  // namespace

ItemStream::ItemStream(DosReadStream file) : file_(std::move(file)) {}

bool ItemStream::fill() {
    if (ended_) return false;
    size_ = file_.read(buf_.data(), buf_.size());
    pos_ = 0;
    if (size_ == 0) ended_ = true;
    return size_ > 0;
}

int ItemStream::peek() {
    if (pos_ >= size_ && !fill()) return kEnd;
    const char c = buf_[pos_];
    if (c == kEndOfFileMark) {
        // A Ctrl-Z ends the text, as it ends a DOS text file.
        ended_ = true;
        size_ = pos_;
        return kEnd;
    }
    return static_cast<unsigned char>(c);
}

bool ItemStream::next(StreamItem& item) {
    int c = peek();
    while (c == ' ') {
        advance();
        c = peek();
    }
    if (c == kEnd) return false;

    item.text.clear();
    item.length = 0;
    item.quoted = false;
    auto keep = [&item](int ch) {
        if (item.text.size() < StreamItem::kKeptCharacters)
            item.text.push_back(static_cast<char>(ch));
        ++item.length;
    };
    if (c == '"') {
        item.quoted = true;
        advance();
        for (c = peek(); c != kEnd && c != '"' && c != '\r' && c != '\n'; c = peek()) {
            keep(c);
            advance();
        }
        if (c == '"') {
            advance();
            // Whatever follows the closing quote up to the separator is dropped.
            for (c = peek(); !ends_item(c); c = peek()) advance();
        }
    } else {
        for (; !ends_item(c); c = peek()) {
            keep(c);
            advance();
        }
    }
    // Steps over what ended the item; after a comma the rest of the line is the next item.
    if (c == ',') {
        advance();
    } else if (c == '\r') {
        advance();
        if (peek() == '\n') advance();
    } else if (c == '\n') {
        advance();
    }
    return true;
}

}  // namespace vk
