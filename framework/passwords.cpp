/*
 * Scrambles passwords for storage, reverses the scrambling, and reads and writes the password
 * file. A table is held in plain text in memory: parse_password_file unscrambles what it reads and
 * format_password_file scrambles what it writes. Blank passwords bypass the scrambler in both
 * directions, so an unused entry stays recognisable. The system password comes from the setup
 * record instead, through plain_system_password, under the same rule for blanks.
 */
#include "framework/passwords.h"

#include "framework/item_reader.h"
#include "framework/text.h"
#include "platform/dos_error.h"

namespace vk {

namespace {

// The scrambler table: a permutation of 1 to 8 and an offset. T(k) + K is at least 3, so a
// blank becomes at least "#" and no printable character becomes a control character or a
// double quote. The main menu program reads the same files with the same table.
constexpr std::array<int, kPasswordLength> kT = {5, 2, 7, 4, 1, 8, 3, 6};
constexpr int kK = 2;

std::string fit8(std::string_view text) {
    std::string s(text.substr(0, std::min<std::size_t>(text.size(), kPasswordLength)));
    s.resize(kPasswordLength, ' ');
    return s;
}

char shifted(char c, int by) {
    // Going through unsigned char keeps characters above 127 from counting as negative. The result
    // wraps at 256, so a shift by -n undoes a shift by n: 250 + 10 gives 4, and 4 - 10 gives 250
    // again.
    return static_cast<char>(static_cast<unsigned char>(c) + by);
}

}  // namespace

bool is_blank_password(std::string_view password) {
    return is_blank(password);
}

bool password_active(std::string_view system_password) {
    // A leading "*" switches the password off: "*ABC" is inactive, "A*BC" is active. The blank
    // test comes first, so front() is not reached for blank text.
    return !is_blank_password(system_password) && system_password.front() != '*';
}

std::string scramble(std::string_view plain) {
    const std::string p = fit8(plain);
    std::string q(kPasswordLength, ' ');
    for (int k = 0; k < kPasswordLength; ++k) {
        const auto i = static_cast<std::size_t>(k);
        q[i] = shifted(p[i], kT[i] + kK);
    }
    std::string out(kPasswordLength, ' ');
    for (int k = 0; k < kPasswordLength; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Shifting comes first, then reordering. An "A" in the first position is shifted by 5 + 2
        // to "H" and lands in the fifth position, because kT[4] is 1.
        out[i] = q[static_cast<std::size_t>(kT[i] - 1)];
    }
    return out;
}

std::string unscramble(std::string_view scrambled) {
    const std::string s = fit8(scrambled);
    std::string q(kPasswordLength, ' ');
    for (int k = 0; k < kPasswordLength; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Undoes the reordering before the shifts, the reverse of scramble. The shift depends on
        // the position in the plain text, so each character must be back in its place first.
        q[static_cast<std::size_t>(kT[i] - 1)] = s[i];
    }
    std::string out(kPasswordLength, ' ');
    for (int k = 0; k < kPasswordLength; ++k) {
        const auto i = static_cast<std::size_t>(k);
        out[i] = shifted(q[i], -(kT[i] + kK));
    }
    return out;
}

PasswordTable blank_passwords() {
    PasswordTable t;
    t.fill(std::string(kPasswordLength, ' '));
    return t;
}

PasswordTable parse_password_file(std::string_view text) {
    PasswordTable t = blank_passwords();
    ItemReader reader{std::string(text), std::string(kPasswordFile)};
    for (std::string& value : t) {
        if (reader.at_end()) break;
        try {
            // Assigned only when an item was read; items beyond the table's size are not read.
            value = fit8(reader.next_string());
        } catch (const DosError&) {
            break;  // only blanks were left: the rest stay blank
        }
    }
    for (std::string& value : t) {
        // A blank must not be unscrambled: in the first position it would be shifted down by 7,
        // from 32 to the control character 25.
        if (!is_blank_password(value)) value = unscramble(value);
    }
    return t;
}

std::string format_password_file(const PasswordTable& passwords) {
    std::string out;
    // Room for two quotes, 8 characters, CR and LF per entry. A blank entry is written as an empty
    // pair of quotes, so later entries keep their positions.
    out.reserve(passwords.size() * 12);
    for (const std::string& value : passwords) {
        out += '"';
        if (!is_blank_password(value)) out += scramble(value);
        out += "\"\r\n";
    }
    return out;
}

PasswordTable read_password_file(DosFs& disk) {
    disk.touch_file(kPasswordFile, FileAccess::kOwnerOnly);
    return parse_password_file(disk.read_file(kPasswordFile));
}

void write_password_file(DosFs& disk, const SetupRecord& setup, const PasswordTable& passwords) {
    const std::string text = format_password_file(passwords);
    disk.rewrite_file(kPasswordFile, text, FileAccess::kOwnerOnly);
    // The alternate directory's copy is refreshed, never created, and never the file itself.
    if (setup.alternate_copy != 1 || setup.alternate_path.empty()) return;
    // No separator is added between the two parts, so alternate_path has to end with its own.
    const std::string copy = setup.alternate_path + std::string(kPasswordFile);
    if (!disk.find_first(copy)) return;
    if (disk.host_path(copy) == disk.host_path(kPasswordFile)) return;
    disk.rewrite_file(copy, text, FileAccess::kOwnerOnly);
}

std::string plain_system_password(const SetupRecord& setup) {
    const std::string stored = fit8(setup.system_password);
    return is_blank_password(stored) ? stored : unscramble(stored);
}

}  // namespace vk
