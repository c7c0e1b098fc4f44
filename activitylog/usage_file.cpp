#include "activitylog/usage_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "activitylog/log_line.h"
#include "framework/text.h"
#include "platform/dos_stream.h"

namespace vk::activitylog {

namespace {

// The identification starts after the activity code and the hours text.
constexpr std::size_t kIdentificationColumn = 11;

// The lines of a text file in one block of characters, each without its line end; a
// Ctrl-Z ends the text. Read a buffer at a time, so only the lines themselves are held.
struct TextLines {
    std::string chars;
    struct Span {
        std::uint32_t at, size;
    };
    std::vector<Span> lines;

    std::string_view line(const Span& s) const {
        return std::string_view(chars).substr(s.at, s.size);
    }
};

TextLines read_lines(DosFs& disk, std::string_view file) {
    DosReadStream in(disk, file);
    TextLines out;
    std::array<char, 65536> buf{};
    std::size_t start = 0;
    bool after_cr = false;
    bool ended = false;
    while (!ended) {
        const std::size_t n = in.read(buf.data(), buf.size());
        if (n == 0) break;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = buf[i];
            if (c == '\x1A') {
                ended = true;
                break;
            }
            if (c == '\n' && after_cr) {
                after_cr = false;
                continue;
            }
            after_cr = c == '\r';
            if (c == '\r' || c == '\n') {
                out.lines.push_back({static_cast<std::uint32_t>(start),
                                     static_cast<std::uint32_t>(out.chars.size() - start)});
                start = out.chars.size();
                continue;
            }
            out.chars.push_back(c);
        }
    }
    if (out.chars.size() > start) {
        out.lines.push_back({static_cast<std::uint32_t>(start),
                             static_cast<std::uint32_t>(out.chars.size() - start)});
    }
    return out;
}

}  // namespace

std::string usage_line(std::string_view activity_line, std::string_view hours_text) {
    std::string hours(hours_text);
    hours.resize(8, ' ');
    return activity_code(activity_line) + hours + identification(activity_line);
}

std::string normalise_usage_line(std::string_view item) {
    return fit(ltrim(item), kUsageLineWidth);
}

Thousandths usage_line_hours(std::string_view line) {
    return line.size() > 2 ? decimal_text_value(line.substr(2, 8), 3) : 0;
}

SequentialWriter open_usage_file(DosFs& disk) {
    return SequentialWriter(disk, std::string(kUsageFile));
}

void sort_usage_file(DosFs& disk, int sort_start_column) {
    if (sort_start_column < 1 || sort_start_column > kLastSortStartColumn) sort_start_column = 1;
    const std::size_t key_at =
        kIdentificationColumn - 1 + static_cast<std::size_t>(sort_start_column - 1);

    TextLines text = read_lines(disk, kUsageFile);
    auto key = [&text, key_at](const TextLines::Span& s) {
        const std::string_view line = text.line(s);
        return line.size() > key_at ? line.substr(key_at) : std::string_view{};
    };
    // string_view compares its characters as unsigned codes, the order of a plain sort.
    std::stable_sort(
        text.lines.begin(), text.lines.end(),
        [&key](const TextLines::Span& a, const TextLines::Span& b) { return key(a) < key(b); });
    try {
        SequentialWriter sorted(disk, std::string(kSortedUsageFile));
        for (const TextLines::Span& s : text.lines) sorted.write_line(text.line(s));
        sorted.close();
    } catch (const DosError&) {
        // A sorted file cut short would pass for a complete one.
        try {
            disk.delete_file(kSortedUsageFile);
        } catch (const DosError&) {
        }
        throw;
    }
}

void remove_usage_files(DosFs& disk) {
    disk.delete_file(kUsageFile);
    disk.delete_file(kSortedUsageFile);
}

}  // namespace vk::activitylog
