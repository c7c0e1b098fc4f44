#pragma once
// The password file VK5-S002 and the scrambler. The file holds one password for every
// entry of the menu definition (main activities A to X, entries 0 to 8), one quoted field
// a line; a set password is stored scrambled, a blank one as "". The system password in
// the setup file is scrambled the same way, with the machine's scrambler key. Scrambling
// only keeps a password from being read at a glance: anyone with the key can turn it back.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/setup.h"
#include "platform/dos_fs.h"
#include "platform/scrambler_key.h"

namespace vk {

inline constexpr std::string_view kPasswordFile = "VK5-S002";
inline constexpr int kPasswordLength = 8;
inline constexpr int kEntriesPerActivity = 9;  // entry 0 and sub activities 1 to 8
inline constexpr int kPasswordEntries = 24 * kEntriesPerActivity;

// Every entry's password in file order, plain, each exactly 8 characters.
using PasswordTable = std::array<std::string, kPasswordEntries>;

// The place of entry (0 to 8) of main activity (1 = A to 24 = X) in the table.
constexpr int password_index(int activity, int entry) {
    return (activity - 1) * kEntriesPerActivity + entry;
}

// Empty or all blanks: no password is set.
bool is_blank_password(std::string_view password);
// On when a system password is set and does not begin with "*".
bool password_active(std::string_view system_password);

// Scramble and Unscramble of 8 characters (a shorter text is filled with blanks first).
// Every printable character scrambles to a printable one that is never a double quote,
// so a scrambled password stands in a quoted field.
std::string scramble(std::string_view plain, const ScramblerKey& key);
std::string unscramble(std::string_view scrambled, const ScramblerKey& key);

// Whether a password (8 characters) can be stored: its scrambled form holds no character
// that would end the quoted field it is kept in, or the file. Only characters near the top
// of the set (EEh and up) can scramble so, wrapping around past FFh, and only at places
// where the key moves them onto a line end or the end-of-file mark; with the standard key
// none does.
bool storable_password(std::string_view plain, const ScramblerKey& key);

// A table of 216 blank passwords.
PasswordTable blank_passwords();
// The table a file's text holds: fields read in order, each filled or cut to 8, then
// unscrambled unless blank. A short or damaged file leaves the missing entries blank.
PasswordTable parse_password_file(std::string_view text, const ScramblerKey& key);
// The file's text for a table: 216 lines, "" for a blank password, else the scrambled
// password in quotes, each ended by CR LF.
std::string format_password_file(const PasswordTable& passwords, const ScramblerKey& key);

// Reads VK5-S002 from the current directory, creating it empty (owner-only) when it is
// not there. A file far larger than the format allows throws DosError "Invalid data"
// before anything of it is read.
PasswordTable read_password_file(DosFs& disk, const ScramblerKey& key);
// The files write_password_file would write, in its order: VK5-S002 and the alternate
// directory's copy when there is one to refresh. Nothing is written.
std::vector<FileText> password_file_texts(const DosFs& disk, const SetupRecord& setup,
                                          const PasswordTable& passwords, const ScramblerKey& key);
// Writes VK5-S002 (beside and renamed over, owner-only), then the copy in the alternate
// directory when an alternate drive is set and a password file already lies there.
void write_password_file(DosFs& disk, const SetupRecord& setup, const PasswordTable& passwords,
                         const ScramblerKey& key);

// The system password as the setup file holds it (scrambled unless blank), in plain form,
// 8 characters.
std::string plain_system_password(const SetupRecord& setup, const ScramblerKey& key);

}  // namespace vk
