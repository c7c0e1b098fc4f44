#pragma once
// The shell's own drive and directory in its two derived forms, and the alternate path.
#include "framework/files/setup.h"
#include "platform/dos_fs.h"

namespace vk::utilities {

// From shell_drive_path trimmed (T, of length L): program_path_bare is T without a
// trailing backslash when L > 3, else T; program_path is T when L is 3, else
// program_path_bare + "\". When a trailing backslash was removed, shell_drive_path is
// rewritten as program_path_bare filled to 40 characters (a longer one is not cut).
void derive_program_paths(SetupRecord& setup);

// From option 15 (the alternate drive letter): alternate_path and alternate_copy.
// Returns whether the main menu program lies in the alternate directory.
bool derive_alternate_path(SetupRecord& setup, const DosFs& disk);

}  // namespace vk::utilities
