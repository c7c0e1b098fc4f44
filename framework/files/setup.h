#pragma once
// The setup file VK5-S001: the menu definition, the shell's DRIVE:PATH, the 22 option
// strings, the prompt sound, four flags and four path and password strings. Every
// program reads it item by item in one fixed order; the format is fixed to the character.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_fs.h"

namespace vk {

inline constexpr std::string_view kSetupFile = "VK5-S001";
inline constexpr int kStoredActivities = 22;  // A to V
inline constexpr int kSubActivities = 8;
inline constexpr int kOptionCount = 22;
inline constexpr int kSetupLines = 643;

struct SubActivity {
    std::string name;
    std::string drive_path;
    std::string command;
};

struct Activity {
    std::string name;
    std::string sub_menu;  // "Y" or "N"
    std::string drive_path;
    std::string command;
    std::array<SubActivity, kSubActivities> subs;
};

struct SetupRecord {
    std::string system_name;
    std::array<Activity, kStoredActivities> activities;
    std::string shell_drive_path;
    std::array<std::string, kOptionCount> options;  // options[0] is option 1
    float prompt_frequency = 0;
    float prompt_duration = 0;
    int cga_flag = 0;
    int mono_flag = 0;
    int line_feed_count = 0;
    int alternate_copy = 0;
    std::string program_path;
    std::string program_path_bare;
    std::string alternate_path;
    std::string system_password;  // as stored in the file

    std::string& option(int n) { return options[static_cast<std::size_t>(n - 1)]; }
    const std::string& option(int n) const { return options[static_cast<std::size_t>(n - 1)]; }
};

// Width of each option on the options screens (0 for options 17 to 22).
int option_width(int n);

// The two programs that write the file, each with its own rule for the menu strings.
enum class SetupWriter {
    // Menu strings written without trailing blanks and kept shortened in memory;
    // system name and shell path written without trailing blanks, kept as they are.
    kUtilities,
    // Everything written exactly as held.
    kOptions,
};

// Reads VK5-S001 from the current directory, creating it empty (owner-only) when it
// does not exist. Returns false, leaving the record at its start values, when the file
// is empty. A file that ends early throws DosError "Input past end of file" naming the
// line where the read ran out; one far larger than the programs ever write throws
// "Invalid data" before anything of it is read. The file is left as it is.
bool load_setup(DosFs& disk, SetupRecord& setup);

// Parses the text of a setup file; load_setup's reader.
bool parse_setup(std::string_view text, SetupRecord& setup);
// The text save_setup writes for a record under one writer's rules.
std::string format_setup(const SetupRecord& setup, SetupWriter writer);
// The menu strings without trailing blanks, as the utilities program holds them once it
// has saved them.
void shorten_menu_strings(SetupRecord& setup);

// A whole file as it is to be written: its DOS name and its text.
struct FileText {
    std::string name;
    std::string text;
};

// The files save_setup would write for the record, in the order it writes them: VK5-S001
// and, when there is one to refresh, the alternate copy with 2 in its alternate_copy item.
// Nothing is written.
std::vector<FileText> setup_file_texts(const DosFs& disk, const SetupRecord& setup,
                                       SetupWriter writer);

// Writes VK5-S001 (replacing it whole) and refreshes the alternate copy when there is
// one: with alternate_copy 1, a non-empty alternate_path and an existing
// alternate_path + "VK5-S001", the copy is written holding 2 in its alternate_copy item.
// The utilities writer leaves the record's menu strings shortened as it wrote them.
void save_setup(DosFs& disk, SetupRecord& setup, SetupWriter writer);

// A single-precision number as the file writes it: shortest decimal form of at most
// seven significant digits (523.25, 3.4125, 0).
std::string format_single(float value);

}  // namespace vk
