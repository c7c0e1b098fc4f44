#pragma once
// Rows of an export as CSV (RFC 4180: a header row, fields quoted where they must be,
// lines ended by CR LF) or as JSON Lines (one object a line, the header names as keys).
#include <ostream>
#include <string>
#include <vector>

#include "export/arguments.h"

namespace vk::logexport {

// A field of a row: text (UTF-8), or a number already in its decimal form ("1.500").
struct Field {
    std::string text;
    bool number = false;
};
inline Field text_field(std::string text) {
    return {std::move(text), false};
}
inline Field number_field(std::string digits) {
    return {std::move(digits), true};
}

class RecordWriter {
  public:
    // CSV writes the header row at once.
    RecordWriter(std::ostream& out, Format format, std::vector<std::string> header);
    void write(const std::vector<Field>& row);

  private:
    std::ostream& out_;
    Format format_;
    std::vector<std::string> header_;
    std::string line_;
};

// One CSV field as RFC 4180 writes it: in double quotes, inner ones doubled, when it holds
// a comma, a double quote, a CR or a LF, or begins or ends with a blank.
void append_csv_field(std::string& out, const std::string& text);
// A JSON string with its quotes.
void append_json_string(std::string& out, const std::string& text);

}  // namespace vk::logexport
