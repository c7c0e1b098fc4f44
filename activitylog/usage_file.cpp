#include "activitylog/usage_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "framework/files/log_line.h"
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
    // The run's own work file: a link put in its place is not read through.
    DosReadStream in(disk, file, LinkUse::kRefuse);
    TextLines out;
    // Room for the whole file at once, so that the lines are never moved as they grow.
    std::error_code ec;
    const auto host = disk.host_path(file);
    const std::uintmax_t size = host ? std::filesystem::file_size(*host, ec) : 0;
    if (!ec && size > 0) {
        out.chars.reserve(static_cast<std::size_t>(size));
        out.lines.reserve(static_cast<std::size_t>(size / (kUsageLineWidth + 2)) + 1);
    }
    std::array<char, 65536> buf{};
    std::size_t start = 0;  // where the current line starts in out.chars
    bool after_cr = false;
    auto end_line = [&out, &start] {
        out.lines.push_back({static_cast<std::uint32_t>(start),
                             static_cast<std::uint32_t>(out.chars.size() - start)});
        start = out.chars.size();
    };
    for (;;) {
        const std::size_t n = in.read(buf.data(), buf.size());
        if (n == 0) break;
        std::string_view chunk(buf.data(), n);
        // A Ctrl-Z ends the text.
        const std::size_t eof = chunk.find('\x1A');
        const bool ended = eof != std::string_view::npos;
        if (ended) chunk = chunk.substr(0, eof);
        std::size_t i = 0;
        while (i < chunk.size()) {
            if (after_cr && chunk[i] == '\n') {
                after_cr = false;
                ++i;
                continue;
            }
            after_cr = false;
            std::size_t stop = i;
            while (stop < chunk.size() && chunk[stop] != '\r' && chunk[stop] != '\n') ++stop;
            out.chars.append(chunk.substr(i, stop - i));
            if (stop == chunk.size()) break;
            after_cr = chunk[stop] == '\r';
            end_line();
            i = stop + 1;
        }
        if (ended) break;
    }
    if (out.chars.size() > start) end_line();
    return out;
}

}  // namespace

std::string usage_line(std::string_view activity_line, std::string_view hours_text) {
    std::string out;
    usage_line_into(out, activity_line, hours_text);
    return out;
}

void usage_line_into(std::string& out, std::string_view activity_line,
                     std::string_view hours_text) {
    out.assign(activity_code(activity_line));
    out.append(hours_text.substr(0, 8));
    out.append(8 - std::min<std::size_t>(hours_text.size(), 8), ' ');
    if (activity_line.size() >= kLogLineWidth) {
        out.append(activity_line.substr(kLogLineWidth - kIdentificationWidth));
    } else {
        out.append(identification(activity_line));
    }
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
    // A stable sort by key: the lines of each distinct key in file order, the keys in
    // ascending order. Identifications repeat, so there are far fewer keys than lines.
    // string_view compares its characters as unsigned codes, the order of a plain sort.
    std::unordered_map<std::string_view, std::uint32_t> key_number;
    std::vector<std::string_view> keys;
    std::vector<std::uint32_t> line_key(text.lines.size());
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const std::string_view k = key(text.lines[i]);
        auto [it, added] = key_number.try_emplace(k, static_cast<std::uint32_t>(keys.size()));
        if (added) keys.push_back(k);
        line_key[i] = it->second;
    }
    std::vector<std::uint32_t> by_key(keys.size());
    for (std::size_t k = 0; k < by_key.size(); ++k) by_key[k] = static_cast<std::uint32_t>(k);
    std::sort(by_key.begin(), by_key.end(),
              [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    // Where each key's lines start in the sorted order.
    std::vector<std::uint32_t> start(keys.size() + 1, 0);
    for (const std::uint32_t k : line_key) ++start[k + 1];
    std::vector<std::uint32_t> first(keys.size(), 0);
    std::uint32_t at = 0;
    for (const std::uint32_t k : by_key) {
        first[k] = at;
        at += start[k + 1];
    }
    std::vector<TextLines::Span> sorted_lines(text.lines.size());
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        sorted_lines[first[line_key[i]]++] = text.lines[i];
    }
    text.lines = std::move(sorted_lines);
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
