#pragma once
// The activity log VKX-L002 and its copy VKX-X001, both in the current directory (the
// shell's directory) under their bare names. Every function here that touches the disk
// throws DosError on a disk failure; the program's run handler catches it and ends the
// run as interrupted.
#include <optional>
#include <string_view>

#include "framework/files/item_stream.h"
#include "framework/files/sequential_file.h"
#include "platform/devices.h"
#include "platform/dos_fs.h"
#include "platform/file_lock.h"

namespace vk {

inline constexpr std::string_view kLogFile = "VKX-L002";
inline constexpr std::string_view kLogCopyFile = "VKX-X001";
// The log as it stood before the last delete run, to take the delete back with; and the
// file it is written to first, which takes the backup's name once it is whole.
inline constexpr std::string_view kLogBackupFile = "VKX-L002.BAK";
inline constexpr std::string_view kLogBackupWorkFile = "VKX-X002";

// The log opened to be read item by item, a buffer at a time, or nullopt when no file
// VKX-L002 is found by a directory search (a missing-log run). Throws DosError when the
// log cannot be opened.
std::optional<ItemStream> open_log(DosFs& disk);

// The log copy, created empty and replacing an older VKX-X001; the bytes that survive a
// delete run are written to it (activitylog/run/log_copy.h), and closing it makes it
// durable. Throws DosError.
SequentialWriter open_log_copy(DosFs& disk);

// Makes the closed log copy the log: afterwards VKX-L002 holds exactly what VKX-X001
// held and VKX-X001 is gone. Throws DosError; whatever fails, VKX-L002 is either the old
// log, whole, or the new one, never missing or half written.
void replace_log(DosFs& disk);

// Programs of the shell may run at the same time (in two terminals). Two locks keep them
// from spoiling each other's work:
// - the log itself: a delete run holds it alone from its first line read to the new log
//   in place; an append holds it shared for the moment it writes, waiting up to
//   kAppendWaitMs for a delete run to end;
// - the shell's directory: every run of the activity log program (delete or report) holds
//   it alone while it runs, so that no two runs share the log copy and the usage work
//   files.
inline constexpr int kAppendWaitMs = 5000;
// Appends hold the log for a moment only: a delete run waits this long for them.
inline constexpr int kDeleteRunWaitMs = 1000;

// Appends text to the log at log_path (the bare name or one with the shell's path), the
// log held shared. Throws DosError: "Sharing violation" when a delete run held the log
// for the whole wait, or what the append itself meets (a full disk).
void append_to_log(DosFs& disk, Clock& clock, std::string_view log_path, std::string_view text);

// The lock of a run of the activity log program: busy() when another run holds it.
FileLock lock_for_run(DosFs& disk, Clock& clock);
// The log held alone for a delete run: busy() when appends kept it past the wait, or
// another program holds it.
FileLock lock_log_for_delete(DosFs& disk, Clock& clock);

}  // namespace vk
