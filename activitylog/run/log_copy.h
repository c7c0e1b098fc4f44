#pragma once
// The new log of a delete run, VKX-X001: the log's own bytes less the lines the run
// deletes. Every other byte reaches it as it stood: lines of any length or content, a
// Ctrl-Z and whatever follows it, an identification with a comma in it. The run tells
// the copy, item by item, which records of the line being read stay and which go; a line
// goes only when a record of it was deleted and none of it stays.
#include <cstdint>
#include <string>

#include "activitylog/sequential_file.h"
#include "framework/item_stream.h"
#include "platform/dos_fs.h"
#include "platform/dos_stream.h"

namespace vk::activitylog {

class LogCopy {
  public:
    // Creates VKX-X001 empty and opens the log a second time, for its bytes. Throws
    // DosError.
    explicit LogCopy(DosFs& disk);
    // An unfinished copy (an interrupted or failed run) is removed.
    ~LogCopy();
    LogCopy(const LogCopy&) = delete;
    LogCopy& operator=(const LogCopy&) = delete;

    // The item just read from the log, before it is judged.
    void item_read(const StreamItem& item);
    // The item just read is a record that stays, or one that the run deletes.
    void record_kept() { line_kept_ = true; }
    void record_deleted() { line_deleted_ = true; }

    // Copies what is left of the log, from the last deleted line to its very end, and
    // makes the copy durable. Throws DosError.
    void finish();
    // Makes the finished copy the log. Throws DosError; the log is then as it was.
    void replace_log();

  private:
    // The line read last is whole: a deleted one is left out of the copy.
    void settle_line();
    // Copies the log's bytes up to `to`, or passes over them.
    void copy_to(std::uint64_t to);
    void skip_to(std::uint64_t to);

    DosFs& disk_;
    SequentialWriter copy_;
    DosReadStream log_;
    std::string chunk_;
    std::uint64_t read_to_ = 0;  // the log's bytes before this are copied or passed over
    bool in_line_ = false;
    std::uint64_t line_start_ = 0;
    std::uint64_t line_end_ = 0;
    bool line_kept_ = false;
    bool line_deleted_ = false;
    bool finished_ = false;
    bool replaced_ = false;
};

}  // namespace vk::activitylog
