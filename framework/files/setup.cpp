#include "framework/files/setup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "framework/files/item_reader.h"
#include "framework/text.h"
#include "platform/dos_error.h"

namespace vk {

namespace {

// The programs write a setup file of some 40 KB at most: 643 lines, none longer than its
// field and the quotes. A file edited by hand may hold longer strings (the programs cut
// or refuse them where they are used), so the limit leaves ample room; a file beyond it
// is no setup file, however it was made, and is not read.
constexpr std::size_t kMostSetupBytes = std::size_t{4} << 20;

constexpr std::array<int, kOptionCount> kOptionWidths = {1, 1, 2, 1, 1, 2, 1, 1, 1, 14, 1,
                                                         1, 1, 2, 1, 1, 0, 0, 0, 0, 0,  0};

// Single-precision values carry about seven decimal digits; the file never shows more.
constexpr int kSingleDigits = 7;

// The text of a number item as a decimal value; anything that is not a number counts as
// 0, as the programs have always read it.
double decimal_value(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    text.remove_prefix(first);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || !std::isfinite(value)) return 0;
    return value;
}

// The setup file's items read as numbers and strings.
// How many items each line of the file holds: one on every line up to the options, then
// the sound pair, the four integers and the four strings.
int items_on_line(int line) {
    if (line == kSetupLines - 2) return 2;
    if (line >= kSetupLines - 1) return 4;
    return 1;
}

// The setup file's items read as numbers and strings, each on the line where the format
// puts it. An item that stands elsewhere (two on a line of one, a line short of its
// items) means the file is damaged: read on, every later item would land in the wrong
// field without a word.
class SetupItems {
  public:
    explicit SetupItems(std::string_view text)
        : reader_(std::string(text), std::string(kSetupFile)) {}

    std::string next_string() {
        ItemReader::Item item = next_item();
        if (item.quoted) return std::move(item.text);
        return rtrim(item.text);
    }

    float next_single() {
        const double value = decimal_value(next_item().text);
        if (std::fabs(value) > std::numeric_limits<float>::max()) return 0;
        return static_cast<float>(value);
    }

    int next_integer() {
        const double value = std::round(decimal_value(next_item().text));
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return 0;
        return static_cast<int>(value);
    }

  private:
    ItemReader::Item next_item() {
        ItemReader::Item item = reader_.next_item();
        const bool ends_line = ++taken_on_line_ == items_on_line(line_);
        // At the end of the text the next read tells of the file ending early.
        if (!reader_.at_end() && reader_.line() != (ends_line ? line_ + 1 : line_)) {
            throw DosError(DosErrorCode::kInvalidData, std::string(kSetupFile), line_);
        }
        if (ends_line) {
            ++line_;
            taken_on_line_ = 0;
        }
        return item;
    }

    ItemReader reader_;
    int line_ = 1;
    int taken_on_line_ = 0;
};

std::string quoted_item(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

class LineWriter {
  public:
    explicit LineWriter(std::string& out) : out_(out) {}
    void line(std::string_view items) {
        out_ += items;
        out_ += "\r\n";
    }
    void string_line(std::string_view s) { line(quoted_item(s)); }

  private:
    std::string& out_;
};

}  // namespace

int option_width(int n) {
    if (n < 1 || n > kOptionCount) return 0;
    return kOptionWidths[static_cast<std::size_t>(n - 1)];
}

std::string format_single(float value) {
    if (value == 0) return "0";  // also for -0
    const double v = value;
    std::array<char, 64> buf{};

    int digits = kSingleDigits;
    for (int p = 1; p < kSingleDigits; ++p) {
        std::snprintf(buf.data(), buf.size(), "%.*g", p, v);
        if (std::strtof(buf.data(), nullptr) == value) {
            digits = p;
            break;
        }
    }

    const double magnitude = std::fabs(v);
    if (magnitude < 1e-4 || magnitude >= 1e7) {
        std::snprintf(buf.data(), buf.size(), "%.*g", digits, v);
        return buf.data();
    }

    // Ordinary values are written without an exponent: as many decimals as the chosen
    // significant digits need, counted from the first digit after rounding.
    std::snprintf(buf.data(), buf.size(), "%.*e", digits - 1, v);
    const char* e = std::strchr(buf.data(), 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    const int decimals = std::max(0, digits - 1 - exponent);
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, v);
    std::string text = buf.data();
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

bool parse_setup(std::string_view text, SetupRecord& setup) {
    if (text.empty()) return false;

    // Filled aside so that a file that ends early leaves the caller's record as it was.
    SetupRecord read;
    SetupItems items(text);
    read.system_name = items.next_string();
    for (Activity& a : read.activities) {
        a.name = items.next_string();
        a.sub_menu = items.next_string();
        a.drive_path = items.next_string();
        a.command = items.next_string();
        for (SubActivity& s : a.subs) {
            s.name = items.next_string();
            s.drive_path = items.next_string();
            s.command = items.next_string();
        }
    }
    read.shell_drive_path = items.next_string();
    for (std::string& o : read.options) o = items.next_string();
    read.prompt_frequency = items.next_single();
    read.prompt_duration = items.next_single();
    read.cga_flag = items.next_integer();
    read.mono_flag = items.next_integer();
    read.line_feed_count = items.next_integer();
    read.alternate_copy = items.next_integer();
    read.program_path = items.next_string();
    read.program_path_bare = items.next_string();
    read.alternate_path = items.next_string();
    read.system_password = items.next_string();

    setup = std::move(read);
    return true;
}

void shorten_menu_strings(SetupRecord& setup) {
    for (Activity& a : setup.activities) {
        for (std::string* s : {&a.name, &a.sub_menu, &a.drive_path, &a.command}) *s = rtrim(*s);
        for (SubActivity& sub : a.subs) {
            for (std::string* s : {&sub.name, &sub.drive_path, &sub.command}) *s = rtrim(*s);
        }
    }
}

std::string format_setup(const SetupRecord& setup, SetupWriter writer) {
    const bool utilities = writer == SetupWriter::kUtilities;
    // The utilities program writes every string but the options and the paths without
    // trailing blanks.
    auto short_string = [utilities](const std::string& s) { return utilities ? rtrim(s) : s; };

    std::string out;
    out.reserve(16 * 1024);
    LineWriter w(out);

    w.string_line(short_string(setup.system_name));
    for (const Activity& a : setup.activities) {
        w.string_line(short_string(a.name));
        w.string_line(short_string(a.sub_menu));
        w.string_line(short_string(a.drive_path));
        w.string_line(short_string(a.command));
        for (const SubActivity& s : a.subs) {
            w.string_line(short_string(s.name));
            w.string_line(short_string(s.drive_path));
            w.string_line(short_string(s.command));
        }
    }
    w.string_line(short_string(setup.shell_drive_path));
    for (const std::string& o : setup.options) w.string_line(o);
    w.line(format_single(setup.prompt_frequency) + "," + format_single(setup.prompt_duration));
    w.line(std::to_string(setup.cga_flag) + "," + std::to_string(setup.mono_flag) + "," +
           std::to_string(setup.line_feed_count) + "," + std::to_string(setup.alternate_copy));
    w.line(quoted_item(setup.program_path) + "," + quoted_item(setup.program_path_bare) + "," +
           quoted_item(setup.alternate_path) + "," + quoted_item(setup.system_password));
    return out;
}

bool load_setup(DosFs& disk, SetupRecord& setup) {
    disk.touch_file(kSetupFile, FileAccess::kOwnerOnly);
    const auto text = disk.read_file_within(kSetupFile, kMostSetupBytes);
    if (!text) throw DosError(DosErrorCode::kInvalidData, std::string(kSetupFile));
    return parse_setup(*text, setup);
}

std::vector<FileText> setup_file_texts(const DosFs& disk, const SetupRecord& setup,
                                       SetupWriter writer) {
    SetupRecord record = setup;
    std::vector<FileText> files;
    std::string file_name(kSetupFile);
    for (;;) {
        files.push_back({file_name, format_setup(record, writer)});

        // The copy in the alternate directory is refreshed, never created; it carries 2 so
        // that the pass which wrote it ends the refresh.
        if (record.alternate_copy != 1 || record.alternate_path.empty()) return files;
        file_name = record.alternate_path + std::string(kSetupFile);
        if (!disk.find_first(file_name)) return files;
        // An alternate directory that is the shell's own would get the copy's 2 written
        // over the setup file itself; there is no copy to refresh then.
        if (disk.host_path(file_name) == disk.host_path(kSetupFile)) return files;
        record.alternate_copy = 2;
    }
}

void save_setup(DosFs& disk, SetupRecord& setup, SetupWriter writer) {
    // The utilities program keeps its menu strings short in memory from here on. The name
    // and the shell path are shown in full-width fields, so only the file loses their
    // trailing blanks.
    if (writer == SetupWriter::kUtilities) shorten_menu_strings(setup);
    for (const FileText& file : setup_file_texts(disk, setup, writer)) {
        disk.rewrite_file(file.name, file.text, FileAccess::kOwnerOnly);
    }
    // A record read from an alternate copy holds 2; once written it is the setup again.
    if (setup.alternate_copy == 2) setup.alternate_copy = 1;
}

}  // namespace vk
