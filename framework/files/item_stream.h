#pragma once
// Reads a file's items one at a time as ItemReader does, but from an open file a buffer
// at a time, so that a file of any size is read in constant memory. An item keeps only
// its first characters; its full length is counted, so a line far too long for any use is
// still measured as read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_stream.h"

namespace vk {

struct StreamItem {
    std::string text;        // the first kKeptCharacters characters of the item
    std::size_t length = 0;  // the item's whole length
    bool quoted = false;
    // Where the item's line starts in the file (its first byte, leading blanks
    // included), and where the item ends: after the comma or the line end that ended it,
    // or where the text ends. The items of one line share its start, and a line's bytes
    // run from its start to the end of its last item.
    std::uint64_t line_start = 0;
    std::uint64_t end = 0;
    static constexpr std::size_t kKeptCharacters = 64;
};

class ItemStream {
  public:
    explicit ItemStream(DosReadStream file);

    // The next item, as ItemReader::next_item gives it: leading blanks skipped, ended by a
    // comma or the end of its line (CR LF, LF or CR alone), a quoted item ending at its
    // closing quote or its line end. False at the end of the text, where a Ctrl-Z or the
    // end of the file stands; blanks alone before it are no item.
    bool next(StreamItem& item);
    // The same, with `text` showing the item's kept characters: where an unquoted item
    // lies whole in the stream's buffer, the buffer itself and item.text is left empty (no
    // copy); otherwise item.text. Valid until the next read.
    bool next(StreamItem& item, std::string_view& text);
    // The next item when it is of the common kind, a whole line: unquoted, not starting
    // with a blank, ended by its line end, and lying in the buffer with that line end and
    // more to read after it. Then `text` is all of its characters, in place (valid until
    // the next read), and the stream stands at the next line. False for any other item,
    // with nothing read: next() reads it. A long scan of a log takes nearly every line so.
    // The buffer holds at least kPlainLineReadable characters from text's start, so that
    // a reader may take a fixed number of them at once.
    // Inline: a scan reads nearly every line of the log so.
    bool next_plain_line(std::string_view& text) {
        const std::size_t pos = pos_;
        // Near the buffer's end the general reading refills it first.
        if (size_ - pos < kLookAhead) return false;
        const char* const start = buf_.data() + pos;
        if (*start == ' ' || *start == '"') return false;
        // The line ends at the first character from its start that ends an item, found by
        // the marks of such characters, made for 64 characters at a time: for the next 64
        // when the line runs past the last ones, so that each is looked at once.
        const std::size_t from_marks = pos - end_marks_at_;
        std::uint64_t marks = from_marks < 64 ? end_marks_ >> from_marks : 0;
        const char* p = start;
        if (marks == 0) {
            const std::size_t at = from_marks <= 64 ? end_marks_at_ + 64 : pos;
            marks = mark_item_ends(at);
            if (marks == 0) return next_long_plain_line(text, at + 64);
            p = buf_.data() + at;
        }
        p += __builtin_ctzll(marks);
        if (*p != '\r' && *p != '\n') return false;
        const auto n = static_cast<std::size_t>(p - start);
        const std::size_t next = pos + n + (p[0] == '\r' && p[1] == '\n' ? 2 : 1);
        pos_ = next;
        line_start_ = base_ + next;
        text = std::string_view(start, n);
        return true;
    }
    static constexpr std::size_t kPlainLineReadable = 64;
    // Where the text ends: a Ctrl-Z's place in the file, or the file's size. Known once
    // next() has returned false.
    std::uint64_t text_end() const { return base_ + size_; }

  private:
    // Enough to hold any item that is kept whole, and a plain line with the marks of
    // characters read after it.
    static constexpr std::size_t kLookAhead = 4096;
    static_assert(kLookAhead >= kPlainLineReadable + 2);
    // Marks the characters that end an item among the 64 from buf_[at] on.
    std::uint64_t mark_item_ends(std::size_t at);
    // next_plain_line for a line that runs past the marks made up to buf_[searched].
    bool next_long_plain_line(std::string_view& text, std::size_t searched);
    // The character at the read position, or -1 at the end of the text.
    int peek();
    void advance() { ++pos_; }
    std::uint64_t offset() const { return base_ + pos_; }
    // Keeps at least `wanted` unread characters in the buffer where the file has them,
    // moving the unread rest to the buffer's start first.
    void ensure(std::size_t wanted);
    // Adds the characters from the read position up to (not including) the first one
    // that ends an unquoted item; the position stops there.
    void take_plain(StreamItem& item);
    // take_plain without the copy, when the item and the line end after it lie in the
    // buffer: the item's characters, or false (nothing taken) when they do not.
    bool take_plain_in_place(StreamItem& item, std::string_view& text);
    bool next_item(StreamItem& item, std::string_view* text);

    DosReadStream file_;
    std::array<char, 65536> buf_{};
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    std::uint64_t base_ = 0;        // the file offset of buf_[0]
    std::uint64_t line_start_ = 0;  // the file offset where the current line starts
    bool file_done_ = false;        // the file has nothing more to read
    bool ended_ = false;            // a Ctrl-Z ended the text at size_
    // next_plain_line's marks of the characters that end an item, bit k for
    // buf_[end_marks_at_ + k]; made for no place in the buffer (far past its end) at first
    // and once the buffer's characters move.
    static constexpr std::size_t kNoMarks = SIZE_MAX / 2;
    std::uint64_t end_marks_ = 0;
    std::size_t end_marks_at_ = kNoMarks;
};

}  // namespace vk
