#include "utilities/editor/editor_files.h"

#include <array>

#include "framework/chain.h"
#include "framework/screen.h"
#include "framework/text.h"
#include "utilities/batch_files.h"

namespace vk::utilities {

namespace {

std::string upper_text(std::string_view s) {
    return upper_ascii(s);
}

// The DOS devices answer to their names in every directory, with any extension.
bool device_name(std::string_view name) {
    const std::size_t slash = name.find_last_of("\\/:");
    std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    base = base.substr(0, base.find('.'));
    static constexpr std::array<std::string_view, 12> kDevices = {"CON",  "PRN",  "AUX",  "NUL",
                                                                  "COM1", "COM2", "COM3", "COM4",
                                                                  "LPT1", "LPT2", "LPT3", "CLOCK$"};
    const std::string upper = upper_text(base);
    for (std::string_view d : kDevices) {
        if (upper == d) return true;
    }
    return false;
}

// Whether the name can be written: a single file name whose folder exists.
bool writable_name(const DosFs& disk, std::string_view name) {
    return single_file_name(name) && disk.host_path(name).has_value();
}

bool write_one(DosFs& disk, std::string_view name, std::string_view text) {
    try {
        disk.rewrite_file(name, text);
    } catch (const DosError&) {
        return false;
    }
    return file_exists(disk, name);
}

}  // namespace

bool single_file_name(std::string_view name) {
    if (name.empty()) return false;
    if (name.find_first_of("*?") != std::string_view::npos) return false;
    // A colon belongs to the drive letter only: "CON:" and "LPT1:" are the devices, and a
    // colon further on is no part of a file name.
    if (name.find(':', 2) != std::string_view::npos || name.front() == ':') return false;
    return !device_name(name);
}

FileOutcome load_batch_file(const DosFs& disk, std::string_view name, EditorLines& lines) {
    const std::string n = trim(name);
    if (!single_file_name(n) || !file_exists(disk, n)) return FileOutcome::kNameError;
    // The editor holds 60 lines of 75 characters, each ended by CR LF: a longer file cannot
    // fit, and is not read.
    constexpr auto kMostBytes = static_cast<std::size_t>(kEditorLines) * (kEditorLineWidth + 2);
    std::optional<std::string> text;
    try {
        text = disk.read_file_within(n, kMostBytes);
    } catch (const DosError&) {
        return FileOutcome::kNameError;
    }
    if (!text) return FileOutcome::kTooLarge;
    auto loaded = lines_of_batch_text(*text);
    if (!loaded) return FileOutcome::kTooLarge;
    lines = *loaded;
    return FileOutcome::kDone;
}

std::optional<std::filesystem::path> file_of(const DosFs& disk, std::string_view name) {
    const std::string n = trim(name);
    if (!single_file_name(n)) return std::nullopt;
    auto host = disk.host_path(n);
    if (!host) return std::nullopt;
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(*host, ec);
    return ec ? *host : canonical;
}

bool replaces_another_file(const DosFs& disk, std::string_view name,
                           const std::optional<std::filesystem::path>& buffer_file) {
    const std::string n = trim(name);
    if (!single_file_name(n) || !file_exists(disk, n)) return false;
    const auto target = file_of(disk, n);
    return !target || target != buffer_file;
}

FileOutcome save_batch_file(DosFs& disk, SetupRecord& setup, bool main_on_alternate,
                            std::string_view name, const EditorBuffer& buffer) {
    const std::string n = trim(name);
    if (!writable_name(disk, n)) return FileOutcome::kNameError;
    const std::string text = batch_text(buffer);
    if (!write_one(disk, n, text)) return FileOutcome::kNameError;
    // A name that cannot be written in the alternate directory has no copy there.
    const auto copy = alternate_copy_of(disk, setup, main_on_alternate, n);
    if (copy && writable_name(disk, *copy)) {
        setup.alternate_copy = 2;
        const bool written = write_one(disk, *copy, text);
        setup.alternate_copy = 1;
        if (!written) return FileOutcome::kNameError;
    }
    return FileOutcome::kDone;
}

FileOutcome delete_batch_file(DosFs& disk, const SetupRecord& setup, bool main_on_alternate,
                              std::string_view name) {
    const std::string n = trim(name);
    if (!single_file_name(n) || !file_exists(disk, n)) return FileOutcome::kNameError;
    try {
        disk.delete_file(n);
        const auto copy = alternate_copy_of(disk, setup, main_on_alternate, n);
        if (copy && single_file_name(*copy) && file_exists(disk, *copy)) disk.delete_file(*copy);
    } catch (const DosError&) {
        return FileOutcome::kNameError;
    }
    return FileOutcome::kDone;
}

}  // namespace vk::utilities
