#pragma once
// Sequential output files of the activity log program: lines written one after another
// (they are read back with the framework's ItemReader). Whole files go through the disk,
// so no file stays open between operations.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos_fs.h"

namespace vk::activitylog {

// Writes a text file line by line, each line ended by CR LF. Opening creates the file
// empty (replacing an older one), as opening a file for output does; lines are kept in a
// buffer that goes to the disk when it is full and at close. Lines still in the buffer
// when the writer is dropped without close() are lost, which is what an interrupted run
// leaves: an unfinished file. Every disk error is thrown as DosError.
class SequentialWriter {
  public:
    // Throws DosError when the file cannot be created.
    SequentialWriter(DosFs& disk, std::string file_name);
    SequentialWriter(const SequentialWriter&) = delete;
    SequentialWriter& operator=(const SequentialWriter&) = delete;
    SequentialWriter(SequentialWriter&&) = default;
    SequentialWriter& operator=(SequentialWriter&&) = default;

    // Throws DosError when a full buffer cannot be written.
    void write_line(std::string_view line);
    // Writes what is left in the buffer. Throws DosError.
    void close();

    const std::string& file_name() const { return file_name_; }

  private:
    void flush();

    DosFs* disk_;
    std::string file_name_;
    std::string buffer_;
};

}  // namespace vk::activitylog
