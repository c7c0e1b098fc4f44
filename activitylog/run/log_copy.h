#pragma once
// The new log of a delete run, VKX-X001: the log's own bytes less the lines the run
// deletes. Every other byte reaches it as it stood: lines of any length or content, a
// Ctrl-Z and whatever follows it, an identification with a comma in it. The run tells
// the copy, item by item, which records of the line being read stay and which go; a line
// goes only when a record of it was deleted and none of it stays.
//
// On the way the whole log is copied to the backup VKX-L002.BAK (through its work file
// VKX-X002), readable by the owner alone, so that the delete can be taken back; it is on
// the disk before the new log takes the log's place.
#include <cstdint>
#include <string>

#include "framework/files/item_stream.h"
#include "framework/files/sequential_file.h"
#include "platform/dos_fs.h"
#include "platform/dos_stream.h"

namespace vk::activitylog {

class LogCopy {
  public:
    // Creates VKX-X001 and VKX-X002 empty and opens the log a second time, for its
    // bytes. Throws DosError.
    explicit LogCopy(DosFs& disk);
    // An unfinished copy (an interrupted or failed run) is removed, with its backup.
    ~LogCopy();
    LogCopy(const LogCopy&) = delete;
    LogCopy& operator=(const LogCopy&) = delete;

    // The item just read from the log, before it is judged.
    void item_read(const StreamItem& item);
    // The item just read is a record that stays, or one that the run deletes.
    void record_kept() { line_kept_ = true; }
    void record_deleted() { line_deleted_ = true; }

    // Copies what is left of the log, from the last deleted line to its very end, and
    // makes the copy and the backup durable. Throws DosError.
    void finish();
    // Puts the backup in place of an older one, then makes the finished copy the log.
    // Throws DosError; the log is then as it was.
    void replace_log();

  private:
    // The line read last is whole: a deleted one is left out of the copy.
    void settle_line();
    // Reads the log's bytes up to `to` (its end at most) into the backup, and into the
    // copy when they stay.
    void read_to(std::uint64_t to, bool kept);
    void remove_quietly(std::string_view name);

    DosFs& disk_;
    SequentialWriter copy_;
    SequentialWriter backup_;
    DosReadStream log_;
    std::string chunk_;
    std::uint64_t read_to_ = 0;  // the log's bytes before this are read
    bool in_line_ = false;
    std::uint64_t line_start_ = 0;
    std::uint64_t line_end_ = 0;
    bool line_kept_ = false;
    bool line_deleted_ = false;
    bool finished_ = false;
    bool replaced_ = false;
};

}  // namespace vk::activitylog
