#pragma once
// Sequential output files of the activity log program: lines written one after another
// to one open file (they are read back with the framework's item readers).
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos_fs.h"
#include "platform/dos_stream.h"

namespace vk {

// Whether closing a file makes it durable first.
enum class Durability {
    kWorkFile,      // rebuilt by every run: no sync at all
    kReplacesData,  // takes the place of the owner's data: synced once, at close
};

// Writes a text file line by line, each line ended by CR LF. Opening creates the file
// empty (replacing an older one), as opening a file for output does; lines are kept in a
// buffer that goes to the file when it is full and at close, whole or not at all. Lines
// still in the buffer when the writer is dropped without close() are lost, which is what
// an interrupted run leaves: an unfinished file. Every disk error is thrown as DosError.
class SequentialWriter {
  public:
    // Throws DosError when the file cannot be created.
    SequentialWriter(DosFs& disk, std::string file_name,
                     Durability durability = Durability::kWorkFile);

    // Throws DosError when a full buffer cannot be written.
    void write_line(std::string_view line);
    // Bytes as they are, with no line end added. Throws DosError as write_line does.
    void write_bytes(std::string_view bytes);
    // Writes what is left in the buffer and closes the file. Throws DosError.
    void close();

    const std::string& file_name() const { return file_name_; }

  private:
    void flush();

    std::string file_name_;
    DosWriteStream file_;
    Durability durability_;
    std::string buffer_;
};

}  // namespace vk
