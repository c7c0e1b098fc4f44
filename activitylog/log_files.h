#pragma once
// The activity log VKX-L002 and its copy VKX-X001, both in the current directory (the
// shell's directory) under their bare names. Every function here that touches the disk
// throws DosError on a disk failure; the program's run handler catches it and ends the
// run as interrupted.
#include <optional>
#include <string_view>

#include "activitylog/sequential_file.h"
#include "framework/item_stream.h"
#include "platform/dos_fs.h"

namespace vk::activitylog {

inline constexpr std::string_view kLogFile = "VKX-L002";
inline constexpr std::string_view kLogCopyFile = "VKX-X001";
// The log control file: one number, written by the options program when the expanded log
// setting changes, read by the main menu program.
inline constexpr std::string_view kLogControlFile = "VKX-L001";
inline constexpr int kLogControlOff = 0;           // basic logging was switched off
inline constexpr int kLogControlTotalStarted = 4;  // total system logging switched on
inline constexpr int kLogControlTotalEnded = 5;    // total system logging switched off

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

}  // namespace vk::activitylog
