#include "framework/files/item_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vk {

namespace {
constexpr int kEnd = -1;
constexpr char kEndOfFileMark = '\x1A';
// Enough to hold any item that is kept whole.

bool ends_plain_item(char c) {
    return c == ',' || c == '\r' || c == '\n' || c == kEndOfFileMark;
}

// The first character from start on that ends an unquoted item, or end. Eight characters
// are looked at together while none of them is one of the four that end an item (a test
// that is never wrong about a word without one); the word that holds one is looked at
// character by character.
const char* plain_end(const char* start, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    auto has_byte = [](std::uint64_t word, char c) {
        const std::uint64_t v = word ^ (kOnes * static_cast<unsigned char>(c));
        return ((v - kOnes) & ~v & kHighs) != 0;
    };
    const char* p = start;
#if defined(__SSE2__)
    // Sixteen characters at a time, each compared with the four.
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i eof = _mm_set1_epi8(kEndOfFileMark);
    while (end - p >= 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chars, comma), _mm_cmpeq_epi8(chars, cr)),
                         _mm_or_si128(_mm_cmpeq_epi8(chars, lf), _mm_cmpeq_epi8(chars, eof)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (;;) {
        while (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            if (has_byte(word, ',') || has_byte(word, '\r') || has_byte(word, '\n') ||
                has_byte(word, kEndOfFileMark)) {
                break;
            }
            p += 8;
        }
        const char* const stop = end - p >= 8 ? p + 8 : end;
        for (; p != stop; ++p) {
            if (static_cast<unsigned char>(*p) <= ',' && ends_plain_item(*p)) return p;
        }
        if (p == end) return p;
    }
}

// A mark for each of the 64 characters from start on that ends an unquoted item: bit k
// for start[k].
std::uint64_t item_end_marks(const char* start) {
    std::uint64_t marks = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i eof = _mm_set1_epi8(kEndOfFileMark);
    for (int k = 0; k < 4; ++k) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + 16 * k));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chars, comma), _mm_cmpeq_epi8(chars, cr)),
                         _mm_or_si128(_mm_cmpeq_epi8(chars, lf), _mm_cmpeq_epi8(chars, eof)));
        marks |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))} << (16 * k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        if (ends_plain_item(start[k])) marks |= std::uint64_t{1} << k;
    }
#endif
    return marks;
}
}  // namespace

ItemStream::ItemStream(DosReadStream file) : file_(std::move(file)) {}

void ItemStream::ensure(std::size_t wanted) {
    if (size_ - pos_ >= wanted || file_done_ || ended_) return;
    const std::size_t rest = size_ - pos_;
    end_marks_at_ = kNoMarks;
    std::memmove(buf_.data(), buf_.data() + pos_, rest);
    base_ += pos_;
    pos_ = 0;
    size_ = rest;
    while (size_ < buf_.size() && size_ < wanted) {
        const std::size_t n = file_.read(buf_.data() + size_, buf_.size() - size_);
        if (n == 0) {
            file_done_ = true;
            break;
        }
        size_ += n;
    }
}

int ItemStream::peek() {
    if (pos_ >= size_) ensure(kLookAhead);
    if (pos_ >= size_) return kEnd;
    const char c = buf_[pos_];
    if (c == kEndOfFileMark) {
        // A Ctrl-Z ends the text, as it ends a DOS text file.
        ended_ = true;
        size_ = pos_;
        return kEnd;
    }
    return static_cast<unsigned char>(c);
}

void ItemStream::take_plain(StreamItem& item) {
    for (;;) {
        const char* start = buf_.data() + pos_;
        const char* end = buf_.data() + size_;
        const char* p = plain_end(start, end);
        const auto n = static_cast<std::size_t>(p - start);
        if (item.text.size() < StreamItem::kKeptCharacters) {
            item.text.append(start, std::min(n, StreamItem::kKeptCharacters - item.text.size()));
        }
        item.length += n;
        pos_ += n;
        if (p != end) return;
        // The item runs past the buffer: read on.
        ensure(kLookAhead);
        if (pos_ >= size_) return;
    }
}

bool ItemStream::take_plain_in_place(StreamItem& item, std::string_view& text) {
    const char* start = buf_.data() + pos_;
    const char* end = buf_.data() + size_;
    const char* p = plain_end(start, end);
    // What ends the item, and a LF after a CR, must be in the buffer too: stepping over
    // them then reads nothing more, which would move the buffer's characters.
    if (end - p < 2) return false;
    const auto n = static_cast<std::size_t>(p - start);
    text = std::string_view(start, std::min(n, StreamItem::kKeptCharacters));
    item.length = n;
    pos_ += n;
    return true;
}

bool ItemStream::next(StreamItem& item) {
    return next_item(item, nullptr);
}

bool ItemStream::next(StreamItem& item, std::string_view& text) {
    return next_item(item, &text);
}

std::uint64_t ItemStream::mark_item_ends(std::size_t at) {
    end_marks_ = item_end_marks(buf_.data() + at);
    end_marks_at_ = at;
    return end_marks_;
}

bool ItemStream::next_long_plain_line(std::string_view& text, std::size_t searched) {
    const char* start = buf_.data() + pos_;
    const char* end = buf_.data() + size_;
    const char* p = plain_end(buf_.data() + searched, end);
    if (end - p < 2 || (*p != '\r' && *p != '\n')) return false;
    text = std::string_view(start, static_cast<std::size_t>(p - start));
    pos_ += text.size() + (p[0] == '\r' && p[1] == '\n' ? 2 : 1);
    line_start_ = offset();
    return true;
}

bool ItemStream::next_item(StreamItem& item, std::string_view* text) {
    ensure(kLookAhead);
    int c = peek();
    while (c == ' ') {
        advance();
        c = peek();
    }
    if (c == kEnd) return false;

    item.text.clear();
    item.length = 0;
    item.quoted = false;
    item.line_start = line_start_;
    if (c == '"') {
        item.quoted = true;
        advance();
        for (c = peek(); c != kEnd && c != '"' && c != '\r' && c != '\n'; c = peek()) {
            if (item.text.size() < StreamItem::kKeptCharacters) {
                item.text.push_back(static_cast<char>(c));
            }
            ++item.length;
            advance();
        }
        if (c == '"') {
            advance();
            // Whatever follows the closing quote up to the separator is dropped.
            for (c = peek(); c != kEnd && c != ',' && c != '\r' && c != '\n'; c = peek()) advance();
        }
        if (text != nullptr) *text = item.text;
    } else {
        if (text == nullptr || !take_plain_in_place(item, *text)) {
            take_plain(item);
            if (text != nullptr) *text = item.text;
        }
        c = peek();
    }
    // Steps over what ended the item; after a comma the rest of the line is the next item.
    if (c == ',') {
        advance();
    } else if (c == '\r') {
        advance();
        if (peek() == '\n') advance();
        line_start_ = offset();
    } else if (c == '\n') {
        advance();
        line_start_ = offset();
    }
    item.end = offset();
    return true;
}

}  // namespace vk
