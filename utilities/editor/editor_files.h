#pragma once
// The batch file editor's file operations on the DOS disk: load, save with the copy in
// the alternate directory, and delete.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/files/setup.h"
#include "platform/dos_fs.h"
#include "utilities/editor/editor_buffer.h"

namespace vk::utilities {

enum class FileOutcome {
    kDone,
    kNameError,  // no such file, a name that is no single file, or a failed write
    kTooLarge,   // the file does not fit the editor: nothing was loaded
};

// A name the editor may work on: not empty, no wildcard, no colon but the drive's, not a
// DOS device.
bool single_file_name(std::string_view name);

// The lines of the named file (name as typed: blanks around it do not count).
FileOutcome load_batch_file(const DosFs& disk, std::string_view name, EditorLines& lines);

// The host file a name typed in the file name field stands for, whatever its spelling;
// nullopt when it names no file that can be there.
std::optional<std::filesystem::path> file_of(const DosFs& disk, std::string_view name);

// Whether saving under the name would replace an existing file other than buffer_file,
// the file the buffer's lines came from.
bool replaces_another_file(const DosFs& disk, std::string_view name,
                           const std::optional<std::filesystem::path>& buffer_file);

// Writes the buffer's file; with the main menu program in the alternate directory the
// same file is written there too, when its name can be written there (a folder missing
// there means no copy). Every file is written beside and renamed over, so a failed save
// leaves the old file whole.
FileOutcome save_batch_file(DosFs& disk, SetupRecord& setup, bool main_on_alternate,
                            std::string_view name, const EditorBuffer& buffer);

// Deletes the named file, and its copy in the alternate directory when there is one.
FileOutcome delete_batch_file(DosFs& disk, const SetupRecord& setup, bool main_on_alternate,
                              std::string_view name);

}  // namespace vk::utilities
