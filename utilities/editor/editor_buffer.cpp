/*
 * Shifts, swaps and blanks the editor's lines, and converts them from and to batch file text. Line
 * numbers count from 1, and the conversion pads each line to full width, which saving strips
 * again.
 */
#include "utilities/editor/editor_buffer.h"

#include <vector>

#include "framework/text.h"

namespace vk::utilities {

namespace {
std::string blank_line() {
    return std::string(kEditorLineWidth, ' ');
}
}  // namespace

void EditorBuffer::clear() {
    file_name.assign(kFileNameWidth, ' ');
    lines.fill(blank_line());
}

bool line_empty(std::string_view line) {
    return is_blank(line);
}

bool insert_line(EditorBuffer& b, int n) {
    if (!line_empty(b.line(kEditorLines))) return false;
    // Runs from the bottom up so that each line is copied before it is overwritten: with n = 58,
    // 60 takes 59, then 59 takes 58.
    for (int k = kEditorLines; k > n; --k) b.line(k) = b.line(k - 1);
    b.line(n) = blank_line();
    return true;
}

void delete_line(EditorBuffer& b, int n) {
    for (int k = n; k < kEditorLines; ++k) b.line(k) = b.line(k + 1);
    b.line(kEditorLines) = blank_line();
}

void exchange_lines(EditorBuffer& b, int n) {
    std::swap(b.line(n), b.line(n + 1));
}

std::optional<EditorLines> lines_of_batch_text(std::string_view text) {
    std::vector<std::string_view> found;
    // A closing LF adds no extra line: "A\r\nB\r\n" leaves the text empty after B and gives two
    // lines.
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);  // CR LF; a CR elsewhere is a character of the line
        }
        found.push_back(line);
        if (found.size() > static_cast<std::size_t>(kEditorLines)) return std::nullopt;
        if (line.size() > static_cast<std::size_t>(kEditorLineWidth)) return std::nullopt;
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    EditorLines lines;
    lines.fill(blank_line());
    for (std::size_t i = 0; i < found.size(); ++i) {
        lines[i] = std::string(found[i]);
        lines[i].resize(kEditorLineWidth, ' ');
    }
    return lines;
}

std::string batch_text(const EditorBuffer& b) {
    int last = 0;
    for (int n = 1; n <= kEditorLines; ++n) {
        if (!line_empty(b.line(n))) last = n;
    }
    std::string out;
    for (int n = 1; n <= last; ++n) {
        const std::string& line = b.line(n);
        out += rtrim(line);
        out += "\r\n";
    }
    return out;
}

}  // namespace vk::utilities
