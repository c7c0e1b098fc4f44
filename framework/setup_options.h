#pragma once
// The 22 option strings of the setup file by name, and the rules every program reads
// from them. Option n is SetupRecord::option(n); options 17 to 22 are held but unused.
#include "framework/files/setup.h"

namespace vk {

inline constexpr int kTitleForeground = 1;  // colour C1
inline constexpr int kTitleBackground = 2;  // colour C2
inline constexpr int kCodeForeground = 3;   // colour C3, "0" to "15"
inline constexpr int kTextForeground = 4;   // colour C4
inline constexpr int kTextBackground = 5;   // colour C5
inline constexpr int kDimmer = 6;           // "N " or idle minutes 1 to 99
inline constexpr int kBasicLog = 7;         // "Y" or "N"
inline constexpr int kExpandedLog = 8;      // "1" other, "2" total system, "N"
inline constexpr int kIdentification = 9;   // "1" optional, "2" required, "N"
inline constexpr int kDefaultIdentification = 10;
inline constexpr int kLogUnidentified = 11;  // "Y" or "N"
inline constexpr int kSound = 12;            // "1" to "5", or "N"
inline constexpr int kLineFeeds = 14;        // 0 to 99 line feeds before a report
inline constexpr int kAlternateDrive = 15;   // a drive letter, or blank
inline constexpr int kMonitor = 16;          // "M", "C", "E" or "V"

// A setup that has never been through the first run: its first option is blank and it
// holds nothing the owner could lose, no system name, no activity, no system password
// (the options program, started before any first run, writes just that). A blank first
// option beside any of those means a damaged file, which no first run may overwrite:
// DosError "Invalid data" naming the option's line.
bool is_first_run(const SetupRecord& setup);

// The sound option "N", also when another program's file holds it filled to a wider
// field: no prompt or error tone is played.
bool sound_off(const SetupRecord& setup);
// With the sound off the prompt pair is silent in the record too, so a save writes 0,0.
void silence_prompt_if_sound_off(SetupRecord& setup);

}  // namespace vk
