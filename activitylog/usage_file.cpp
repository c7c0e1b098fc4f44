#include "activitylog/usage_file.h"

#include <algorithm>
#include <vector>

#include "activitylog/log_line.h"
#include "activitylog/number_text.h"
#include "framework/text.h"

namespace vk::activitylog {

namespace {

// The identification starts after the activity code and the hours text.
constexpr std::size_t kIdentificationColumn = 11;

// The lines of a text file, each without its line end; a Ctrl-Z ends the text.
std::vector<std::string_view> text_lines(std::string_view text) {
    text = text.substr(0, text.find('\x1A'));
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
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

double usage_line_hours(std::string_view line) {
    return line.size() > 2 ? text_value(line.substr(2, 8)) : 0;
}

SequentialWriter open_usage_file(DosFs& disk) {
    return SequentialWriter(disk, std::string(kUsageFile));
}

void sort_usage_file(DosFs& disk, int sort_start_column) {
    if (sort_start_column < 1 || sort_start_column > kLastSortStartColumn) sort_start_column = 1;
    const std::size_t key_at =
        kIdentificationColumn - 1 + static_cast<std::size_t>(sort_start_column - 1);

    const std::string text = disk.read_file(kUsageFile);
    std::vector<std::string_view> lines = text_lines(text);
    auto key = [key_at](std::string_view line) {
        return line.size() > key_at ? line.substr(key_at) : std::string_view{};
    };
    // string_view compares its characters as unsigned codes, the order of a plain sort.
    std::stable_sort(lines.begin(), lines.end(),
                     [&key](std::string_view a, std::string_view b) { return key(a) < key(b); });

    std::string sorted;
    sorted.reserve(text.size() + 2);
    for (std::string_view line : lines) {
        sorted += line;
        sorted += "\r\n";
    }
    disk.rewrite_file(kSortedUsageFile, sorted);
}

void remove_usage_files(DosFs& disk) {
    disk.delete_file(kUsageFile);
    disk.delete_file(kSortedUsageFile);
}

}  // namespace vk::activitylog
