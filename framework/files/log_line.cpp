/*
 * Builds the log's lines, brings read ones to a fixed width and takes their fields by column. A
 * read item goes through normalise_line or normalise_into first, and the fields, keys and report
 * line are then cut from fixed places. date_key and range_key give the same form, so a line's date
 * compares directly with a range bound.
 */
#include "framework/files/log_line.h"

#include <cstring>

#include "framework/text.h"

namespace vk {

namespace {

// Characters from 1-based column `col`, `width` of them; a line that stops short gives
// blanks, so a caller's bad text cannot make the columns run off its end.
std::string columns(std::string_view line, std::size_t col, std::size_t width) {
    std::string out(width, ' ');
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t at = col - 1 + i;
        if (at < line.size()) out[i] = line[at];
    }
    return out;
}

bool is_blank_date(std::string_view field) {
    return field.find_first_not_of(" -") == std::string_view::npos;
}

}  // namespace

std::string activity_log_line(char main_code, char sub_code, const DateTime& at,
                              std::string_view identification) {
    // Cut before the blanks are stripped, so that blanks the cut leaves at the end go too.
    std::string id(identification.substr(0, kIdentificationWidth));
    while (!id.empty() && id.back() == ' ') id.pop_back();
    return std::string{main_code, sub_code} + dos_date(at) + dos_time(at) + id + "\r\n";
}

std::string end_log_line(const DateTime& at) {
    return "**" + dos_date(at) + dos_time(at) + "\r\n";
}

std::optional<std::string> normalise_line(std::string_view item) {
    // The size is tested with leading blanks still on: 22 characters of which 3 are leading blanks
    // pass, though 19 remain.
    if (item.size() < kShortestLogLine || item.size() > kLogLineWidth) return std::nullopt;
    return fit(ltrim(item), kLogLineWidth);
}

bool is_end_line(std::string_view line) {
    return line.size() >= 2 && line[0] == '*' && line[1] == '*';
}

std::string activity_code(std::string_view line) {
    return columns(line, 1, 2);
}

std::string identification(std::string_view line) {
    return columns(line, 21, kIdentificationWidth);
}

// A line starting "C303-14-1992" gives "920314", as range_key does for "03-14-92".
std::string date_key(std::string_view line) {
    return columns(line, 11, 2) + columns(line, 3, 2) + columns(line, 6, 2);
}

std::string from_date_text(std::string_view field) {
    return is_blank_date(field) ? std::string(kEarliestRangeDate) : std::string(field);
}

std::string thru_date_text(std::string_view field) {
    return is_blank_date(field) ? std::string(kLatestRangeDate) : std::string(field);
}

std::string range_key(std::string_view date) {
    return columns(date, 7, 2) + columns(date, 1, 2) + columns(date, 4, 2);
}

std::string print_line(std::string_view line) {
    std::string out;
    append_print_line(out, line);
    return out;
}

void append_print_line(std::string& out, std::string_view line) {
    // write_print_line reads 34 characters unchecked, so a shorter line is filled first; the
    // second call then takes the direct path.
    if (line.size() < kLogLineWidth) {
        const std::string whole = columns(line, 1, kLogLineWidth);
        return append_print_line(out, whole);
    }
    // Built in place and added at once: the detail report prints one for every line read.
    char p[39];
    write_print_line(p, line);
    out.append(p, sizeof p);
}

// The century, l[8] and l[9], is skipped. No terminating null is written.
void write_print_line(char* p, std::string_view line) {
    const char* l = line.data();
    p[0] = l[0];
    p[1] = ' ';
    p[2] = l[1];
    p[3] = ' ';
    p[4] = ' ';
    std::memcpy(p + 5, l + 2, 6);    // MM-DD-
    std::memcpy(p + 11, l + 10, 2);  // YY
    p[13] = ' ';
    p[14] = ' ';
    std::memcpy(p + 15, l + 12, 8);  // HH:MM:SS
    p[23] = ' ';
    p[24] = ' ';
    std::memcpy(p + 25, l + 20, kIdentificationWidth);
}

bool normalise_into(std::string_view item, std::size_t length, std::string& line) {
    // An item kept only in part has a length above item.size() and fails here, leaving line
    // untouched.
    if (length != item.size() || length < kShortestLogLine || length > kLogLineWidth) {
        return false;
    }
    std::size_t first = 0;
    while (first < length && item[first] == ' ') ++first;
    // The line keeps its 34 characters from one line to the next; only they are written.
    const std::size_t kept = length - first;
    line.resize(kLogLineWidth);
    // kept is at most 34, so the fill's size cannot wrap. item must not point into line, whose
    // storage is overwritten here.
    std::memcpy(line.data(), item.data() + first, kept);
    std::memset(line.data() + kept, ' ', kLogLineWidth - kept);
    return true;
}

}  // namespace vk
