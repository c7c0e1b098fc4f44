#pragma once
// Reads a text file's items one at a time, the way a DOS program's comma-separated
// sequential input does; the setup file, the password file, the activity log and the rate
// table are all read so.
#include <cstddef>
#include <string>
#include <string_view>

namespace vk {

// Leading blanks are skipped; an item ends at a comma or at the end of its line (CR LF, LF
// or CR alone); an item that begins with a double quote ends at the closing quote, and
// whatever stands after that quote up to the separator is dropped. A quote left open
// closes at the end of its line, so one stray quote cannot swallow the lines after it. A
// line with a comma gives two items; an empty line gives an empty item. A Ctrl-Z ends the
// text, as it ends a DOS text file.
class ItemReader {
  public:
    struct Item {
        std::string text;
        bool quoted = false;
    };

    // file_name names the file in the error of a read past the end.
    ItemReader(std::string text, std::string file_name);

    // True when nothing is left to read: the end-of-file test made before a read.
    bool at_end() const { return pos_ >= end_; }
    // The next item. Throws DosError "Input past end of file", naming the line the item
    // would have stood on, when only blanks or nothing are left.
    Item next_item();
    // A string item: a quoted one as it stands, an unquoted one without trailing blanks.
    std::string next_string();
    // The line the next item starts on.
    int line() const { return line_; }

  private:
    char peek() const { return text_[pos_]; }
    void end_item();

    std::string text_;
    std::string file_name_;
    std::size_t end_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Whether a character cannot stand inside a quoted item: the closing quote and a line end
// (CR or LF) end the item there, the end-of-file mark (Ctrl-Z) ends the whole text.
bool cuts_quoted_item(char c);

}  // namespace vk
