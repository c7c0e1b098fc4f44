#pragma once
// The password file and scrambler functions with the shell's standard key, which every
// headless machine has unless a test gives it another.
#include "framework/files/passwords.h"

namespace vk::test {

inline std::string scramble(std::string_view plain) {
    return vk::scramble(plain, kStandardScramblerKey);
}
inline std::string unscramble(std::string_view scrambled) {
    return vk::unscramble(scrambled, kStandardScramblerKey);
}
inline PasswordTable parse_password_file(std::string_view text) {
    return vk::parse_password_file(text, kStandardScramblerKey);
}
inline std::string format_password_file(const PasswordTable& passwords) {
    return vk::format_password_file(passwords, kStandardScramblerKey);
}
inline PasswordTable read_password_file(DosFs& disk) {
    return vk::read_password_file(disk, kStandardScramblerKey);
}
inline void write_password_file(DosFs& disk, const SetupRecord& setup,
                                const PasswordTable& passwords) {
    vk::write_password_file(disk, setup, passwords, kStandardScramblerKey);
}
inline std::string plain_system_password(const SetupRecord& setup) {
    return vk::plain_system_password(setup, kStandardScramblerKey);
}

}  // namespace vk::test
