#pragma once
// A sub activity move renames and writes several files no single write changes together:
// its record VK5-S006 lets the next start of any program finish a move cut short.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/setup.h"
#include "platform/dos_fs.h"

namespace vk {

inline constexpr std::string_view kMoveRecordFile = "VK5-S006";

// The batch files of one directory in a move: the source sub activity's file takes the
// destination's name and the other way round, or a file alone moves to the other name.
struct BatchExchange {
    std::string source;       // e.g. "C:\VANT\B2.BAT"
    std::string destination;  // e.g. "C:\VANT\B3.BAT"
    std::string passing;      // a free name in the same directory the source passes through
    bool had_source = false;
    bool had_destination = false;
    // What the two files held before the move, so that the files can be told apart
    // wherever a stopped move left them.
    std::uint64_t source_hash = 0;
    std::uint64_t destination_hash = 0;

    friend bool operator==(const BatchExchange&, const BatchExchange&) = default;
};

struct MoveRecord {
    std::vector<BatchExchange> exchanges;
    // Written whole once the batch files have their new names.
    std::vector<FileText> files;
};

// The exchange of the files `source` and `destination` (full DOS names in one directory)
// as they stand now. nullopt when no free passing name is left. A file that cannot be
// read throws its DosError.
std::optional<BatchExchange> plan_batch_exchange(const DosFs& disk, std::string source,
                                                 std::string destination);

// Carries out a planned exchange from the files as planned. False when a rename failed and
// the renames done were undone; a failure of the undoing too is thrown.
bool exchange_batch_files(DosFs& disk, const BatchExchange& exchange);

// The exchange that undoes a done one.
BatchExchange reversed(const BatchExchange& exchange);

// Carries out the exchanges in order. False when one failed: its own renames and the
// exchanges before it are undone, so every file keeps its old name. A failure of the
// undoing is thrown.
bool exchange_all(DosFs& disk, const std::vector<BatchExchange>& exchanges);

// Undoes the first `done` exchanges, the last first. A rename that cannot be undone is
// thrown.
void undo_exchanges(DosFs& disk, const std::vector<BatchExchange>& exchanges, std::size_t done);

// From wherever a stopped exchange left the two files (one under the passing name, both
// exchanged, or none moved yet), renames them into the places the exchange gives them.
// A file whose text is neither of the two is left alone. Errors are thrown.
void complete_batch_exchange(DosFs& disk, const BatchExchange& exchange);

std::string format_move_record(const MoveRecord& record);
// nullopt for a text that is no whole record.
std::optional<MoveRecord> parse_move_record(std::string_view text);

// Finishes the move a record in the current directory describes, then removes the
// record; a record that cannot be read is removed. A file that cannot be written throws
// its DosError and leaves the record for the next start.
void finish_interrupted_move(DosFs& disk);

}  // namespace vk
