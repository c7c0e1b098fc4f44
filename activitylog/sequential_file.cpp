#include "activitylog/sequential_file.h"

#include <utility>

#include "platform/dos_error.h"

namespace vk::activitylog {

namespace {

// A DOS program's file buffer holds a few sectors; the exact size only decides how much
// of an unfinished file reaches the disk before an error.
constexpr std::size_t kWriteBufferBytes = 4096;

}  // namespace

SequentialWriter::SequentialWriter(DosFs& disk, std::string file_name)
    : disk_(&disk), file_name_(std::move(file_name)) {
    disk_->rewrite_file(file_name_, "");
}

void SequentialWriter::write_line(std::string_view line) {
    buffer_ += line;
    buffer_ += "\r\n";
    if (buffer_.size() >= kWriteBufferBytes) flush();
}

void SequentialWriter::close() {
    flush();
}

void SequentialWriter::flush() {
    if (buffer_.empty()) return;
    // Appending is all or nothing, so a failed write leaves the lines written before it.
    disk_->append_file(file_name_, buffer_);
    buffer_.clear();
}

}  // namespace vk::activitylog
