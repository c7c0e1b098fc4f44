/*
 * Turns rows of fields into CSV or JSON Lines text, one record a call. The constructor fixes the
 * format and the header: CSV prints it at once, JSON keeps it for the keys of each object. write()
 * builds the whole record in line_, whose storage is reused between calls, and then sends it to
 * the stream in one piece.
 */
#include "export/record_writer.h"

namespace vk::logexport {

void append_csv_field(std::string& out, const std::string& text) {
    const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void append_json_string(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

RecordWriter::RecordWriter(std::ostream& out, Format format, std::vector<std::string> header)
    : out_(out), format_(format), header_(std::move(header)) {
    if (format_ != Format::kCsv) return;
    line_.clear();
    for (std::size_t i = 0; i < header_.size(); ++i) {
        if (i > 0) line_ += ',';
        append_csv_field(line_, header_[i]);
    }
    line_ += "\r\n";
    out_ << line_;
}

void RecordWriter::write(const std::vector<Field>& row) {
    line_.clear();
    if (format_ == Format::kCsv) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line_ += ',';
            append_csv_field(line_, row[i].text);
        }
        line_ += "\r\n";
    } else {
        line_ += '{';
        // Keys and fields are matched by position: a field beyond the header has no key and is
        // left out, and a short row omits the last keys.
        for (std::size_t i = 0; i < row.size() && i < header_.size(); ++i) {
            if (i > 0) line_ += ',';
            append_json_string(line_, header_[i]);
            line_ += ':';
            if (row[i].number) {
                // Written without quotes or checks, so the text must already be a valid JSON
                // number.
                line_ += row[i].text;
            } else {
                append_json_string(line_, row[i].text);
            }
        }
        line_ += "}\n";
    }
    out_ << line_;
}

}  // namespace vk::logexport
