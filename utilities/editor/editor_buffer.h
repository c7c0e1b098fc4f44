#pragma once
// The batch file editor's buffer: a file name and 60 lines of exactly 75 characters,
// edited in four pages of 15, and the batch file text it is loaded from and saved as.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vk::utilities {

inline constexpr int kEditorLines = 60;
inline constexpr int kEditorLineWidth = 75;
inline constexpr int kPageLines = 15;
inline constexpr int kEditorPages = 4;
inline constexpr int kFileNameWidth = 52;

using EditorLines = std::array<std::string, kEditorLines>;

struct EditorBuffer {
    std::string file_name;  // as typed in the file name field
    EditorLines lines;      // line n is lines[n - 1]

    EditorBuffer() { clear(); }
    // File name and every line back to blanks.
    void clear();
    std::string& line(int n) { return lines.at(static_cast<std::size_t>(n - 1)); }
    const std::string& line(int n) const { return lines.at(static_cast<std::size_t>(n - 1)); }
};

// A line of blanks only holds nothing.
bool line_empty(std::string_view line);

// Line n opens as a blank line and the lines below move down. A line 60 that holds text
// would fall off the end, so then nothing changes and the result is false.
bool insert_line(EditorBuffer& b, int n);
// Line n goes; the lines below move up and line 60 becomes blank.
void delete_line(EditorBuffer& b, int n);
// Lines n and n + 1 change places.
void exchange_lines(EditorBuffer& b, int n);

// The lines of a batch file, each as it stands and filled with blanks to 75 characters;
// a line ends at CR LF or at a lone LF. nullopt when the file does not fit the editor:
// more than 60 lines, or a line longer than 75 characters.
std::optional<EditorLines> lines_of_batch_text(std::string_view text);

// The file a buffer is saved as: every line up to the last one that holds something,
// without its trailing blanks, ended by CR LF. A buffer of blank lines gives an empty
// file.
std::string batch_text(const EditorBuffer& b);

}  // namespace vk::utilities
