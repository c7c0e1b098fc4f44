#pragma once
// The batch files that run the activities: their names (main code + sub code + ".BAT"),
// the seven lines a generated one holds, writing and deleting them together with their
// copies in the alternate directory, and the renames that keep each file with its
// activity when two sub activities change places.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/batch_file_name.h"
#include "framework/files/move_record.h"
#include "framework/files/setup.h"
#include "platform/dos_fs.h"

namespace vk::utilities {

// The generated file's text: the entry's drive, CD to its path, its command, CLS, the
// shell's drive, CD to the shell's directory, VANT; each line ended by CR LF. The
// drive:path and command are taken trimmed; nullopt when the drive:path is shorter than
// 3 characters or the command is empty (the entry is incomplete).
std::optional<std::string> generated_batch_text(std::string_view drive_path,
                                                std::string_view command,
                                                std::string_view program_path_bare);

// The name of a file's copy in the alternate directory: on the shell's drive (the name
// begins with the first two characters of program_path) the drive is replaced by the
// alternate drive; a name without a drive gets alternate_path in front; a name on
// another drive stays as it is.
std::string alternate_name(const SetupRecord& setup, std::string_view name);

// Where a batch file's second copy goes: its alternate name while the main menu program
// runs from the alternate directory, nullopt otherwise or when that name is the file
// itself.
std::optional<std::string> alternate_copy_of(const DosFs& disk, const SetupRecord& setup,
                                             bool main_on_alternate, std::string_view name);

// Writes text to name, beside the old file and renamed over it, and the same text to the
// copy of alternate_copy_of. A DOS error of either write is thrown.
void write_batch_file(DosFs& disk, const SetupRecord& setup, bool main_on_alternate,
                      std::string_view name, std::string_view text);

// The batch file exchanges of a move of sub activities source and destination (1 to 8)
// of main activity main_code: in program_path and, while the main menu program runs from
// there, in alternate_path, in that order. nullopt when no free passing name is left;
// a batch file that cannot be read throws its DosError.
std::optional<std::vector<BatchExchange>> plan_move(const DosFs& disk, const SetupRecord& setup,
                                                    bool main_on_alternate, char main_code,
                                                    int source, int destination);

// After sub activities source and destination (1 to 8) of main activity main_code have
// exchanged places: each one's batch file takes the other's name, in program_path and,
// while the main menu program runs from there, in alternate_path. A file alone moves to
// the other name. Every step is checked: when one fails, the steps done are undone, in
// both directories, and the result is false; every file then keeps its old name. A
// failure of the undoing is thrown.
bool rename_for_move(DosFs& disk, const SetupRecord& setup, bool main_on_alternate, char main_code,
                     int source, int destination);

}  // namespace vk::utilities
