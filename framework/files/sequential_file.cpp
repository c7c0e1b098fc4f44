#include "framework/files/sequential_file.h"

#include <utility>

#include "platform/dos_error.h"

namespace vk {

namespace {

// Lines go to the file a block of a few pages at a time: few writes for a long run, and
// a long file reaches the disk as it is written. The size only decides how much of an
// unfinished file reaches the disk before an error.
constexpr std::size_t kWriteBufferBytes = 32768;

}  // namespace

// Every file written here holds lines of the log (identifications and times), so each is
// its owner's alone, as the log is.
SequentialWriter::SequentialWriter(DosFs& disk, std::string file_name, Durability durability)
    : file_name_(std::move(file_name)),
      file_(disk, file_name_, FileAccess::kOwnerOnly),
      durability_(durability) {
    buffer_.reserve(kWriteBufferBytes + 64);
}

void SequentialWriter::write_line(std::string_view line) {
    buffer_ += line;
    buffer_ += "\r\n";
    if (buffer_.size() >= kWriteBufferBytes) flush();
}

void SequentialWriter::write_bytes(std::string_view bytes) {
    if (buffer_.size() + bytes.size() < kWriteBufferBytes) {
        buffer_ += bytes;
        return;
    }
    flush();
    file_.write(bytes);
}

void SequentialWriter::close() {
    flush();
    if (durability_ == Durability::kReplacesData) file_.sync();
    file_.close();
}

void SequentialWriter::flush() {
    if (buffer_.empty()) return;
    // A failed write takes nothing, so the file keeps the lines written before it.
    file_.write(buffer_);
    buffer_.clear();
}

}  // namespace vk
