#include "framework/files/passwords.h"

#include <algorithm>

#include "framework/files/item_reader.h"
#include "framework/text.h"
#include "platform/dos_error.h"

namespace vk {

namespace {

// The file holds 216 lines of a quoted password, 12 bytes each; one many times that size
// is no password file, however it was made, and is not read.
constexpr std::size_t kMostPasswordFileBytes = std::size_t{64} << 10;

std::string fit8(std::string_view text) {
    std::string s(text.substr(0, std::min<std::size_t>(text.size(), kPasswordLength)));
    s.resize(kPasswordLength, ' ');
    return s;
}

char shifted(char c, int by) {
    return static_cast<char>(static_cast<unsigned char>(c) + by);
}

// Character k moved by T(k) + K, forward (direction 1) or back (direction -1).
std::string shifted_by_key(const std::string& text8, const ScramblerKey& key, int direction) {
    std::string out(kPasswordLength, ' ');
    for (std::size_t i = 0; i < kPasswordLength; ++i) {
        out[i] = shifted(text8[i], direction * (key.table[i] + key.offset));
    }
    return out;
}

// Character k of the result is character T(k) of text8 (both counted from 1); unpermuted
// puts them back.
std::string permuted(const std::string& text8, const ScramblerKey& key) {
    std::string out(kPasswordLength, ' ');
    for (std::size_t i = 0; i < kPasswordLength; ++i) {
        out[i] = text8[static_cast<std::size_t>(key.table[i] - 1)];
    }
    return out;
}
std::string unpermuted(const std::string& text8, const ScramblerKey& key) {
    std::string out(kPasswordLength, ' ');
    for (std::size_t i = 0; i < kPasswordLength; ++i) {
        out[static_cast<std::size_t>(key.table[i] - 1)] = text8[i];
    }
    return out;
}

}  // namespace

bool is_blank_password(std::string_view password) {
    return is_blank(password);
}

bool password_active(std::string_view system_password) {
    return !is_blank_password(system_password) && system_password.front() != '*';
}

// T(k) + K is at least 3 for every key the machine accepts, so a blank becomes at least
// "#" and no printable character becomes a control character or a double quote.
std::string scramble(std::string_view plain, const ScramblerKey& key) {
    return permuted(shifted_by_key(fit8(plain), key, 1), key);
}

std::string unscramble(std::string_view scrambled, const ScramblerKey& key) {
    return shifted_by_key(unpermuted(fit8(scrambled), key), key, -1);
}

bool storable_password(std::string_view plain, const ScramblerKey& key) {
    const std::string s = scramble(plain, key);
    return std::none_of(s.begin(), s.end(), cuts_quoted_item);
}

PasswordTable blank_passwords() {
    PasswordTable t;
    t.fill(std::string(kPasswordLength, ' '));
    return t;
}

PasswordTable parse_password_file(std::string_view text, const ScramblerKey& key) {
    PasswordTable t = blank_passwords();
    ItemReader reader{std::string(text), std::string(kPasswordFile)};
    for (std::string& value : t) {
        if (reader.at_end()) break;
        try {
            value = fit8(reader.next_string());
        } catch (const DosError&) {
            break;  // only blanks were left: the rest stay blank
        }
    }
    for (std::string& value : t) {
        if (!is_blank_password(value)) value = unscramble(value, key);
    }
    return t;
}

std::string format_password_file(const PasswordTable& passwords, const ScramblerKey& key) {
    std::string out;
    out.reserve(passwords.size() * 12);
    for (const std::string& value : passwords) {
        out += '"';
        if (!is_blank_password(value)) out += scramble(value, key);
        out += "\"\r\n";
    }
    return out;
}

PasswordTable read_password_file(DosFs& disk, const ScramblerKey& key) {
    disk.touch_file(kPasswordFile, FileAccess::kOwnerOnly);
    const auto text = disk.read_file_within(kPasswordFile, kMostPasswordFileBytes);
    if (!text) throw DosError(DosErrorCode::kInvalidData, std::string(kPasswordFile));
    return parse_password_file(*text, key);
}

std::vector<FileText> password_file_texts(const DosFs& disk, const SetupRecord& setup,
                                          const PasswordTable& passwords, const ScramblerKey& key) {
    std::vector<FileText> files = {
        {std::string(kPasswordFile), format_password_file(passwords, key)}};
    // The alternate directory's copy is refreshed, never created, and never the file itself.
    if (setup.alternate_copy != 1 || setup.alternate_path.empty()) return files;
    const std::string copy = setup.alternate_path + std::string(kPasswordFile);
    if (!disk.find_first(copy)) return files;
    if (disk.host_path(copy) == disk.host_path(kPasswordFile)) return files;
    files.push_back({copy, files.front().text});
    return files;
}

void write_password_file(DosFs& disk, const SetupRecord& setup, const PasswordTable& passwords,
                         const ScramblerKey& key) {
    for (const FileText& file : password_file_texts(disk, setup, passwords, key)) {
        disk.rewrite_file(file.name, file.text, FileAccess::kOwnerOnly);
    }
}

std::string plain_system_password(const SetupRecord& setup, const ScramblerKey& key) {
    const std::string stored = fit8(setup.system_password);
    return is_blank_password(stored) ? stored : unscramble(stored, key);
}

}  // namespace vk
