#pragma once
// The utilities program's one program-wide state record.
#include <array>
#include <string>

#include "framework/files/passwords.h"
#include "framework/files/setup.h"
#include "framework/runtime.h"
#include "platform/machine.h"
#include "utilities/editor/editor_buffer.h"

namespace vk::utilities {

// The built-in main activities W and X as the menu shows them (never stored).
struct BuiltInRow {
    std::string name;
    std::string sub_menu;
    std::array<std::string, 8> sub_names;
};

struct UtilitiesState {
    explicit UtilitiesState(Machine& m) : rt(m, BlankPolicy::kToneOnly) {}

    Runtime rt;
    // The setup as read, except that system_password is held in plain form (8 characters);
    // it is scrambled only in the file.
    SetupRecord setup;
    // Every entry's password, plain; W1's is always a copy of the system password.
    PasswordTable passwords = blank_passwords();
    // Set by a password edit under password maintenance and by every move of a sub
    // activity; cleared when the password file is written.
    bool passwords_must_be_written = false;
    // Set when the BIOS reports an 80-column monochrome adapter; picks the first-run colours.
    bool mono_flag = false;
    bool first_run = false;
    BuiltInRow w;
    BuiltInRow x;
    bool password_maintenance = false;
    bool password_active = false;
    bool main_on_alternate = false;
    // The menu item being served, 0 while the menu is shown.
    int function = 0;
    // Windows and long operations that hold the screen forbid blanking.
    int screen_holds = 0;
    // The batch file editor's file name and lines, empty whenever the editor is left.
    EditorBuffer editor;
};

}  // namespace vk::utilities
