#pragma once
// A host file written beside its final name and renamed over it once complete, so that a
// failed export leaves the old file (or none) and never half a file.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vk::logexport {

struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OutputFile {
  public:
    // Makes the hidden part file ".NAME.XXXXXX" beside path, owner-only (the export holds
    // identifications and times, as the log does). Throws OutputError.
    explicit OutputFile(std::filesystem::path path);
    // Removes the part file unless commit() succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Where the content goes (the stream of the part file).
    std::ofstream& stream() { return out_; }
    // The part file's own name, for writers that open it themselves (cairo).
    const std::filesystem::path& part_path() const { return part_; }
    // Closes the stream, for a writer that writes the part file by its name itself; commit
    // then takes the file as that writer left it.
    void hand_over();
    // Flushes, syncs and renames the part file over the final name. Throws OutputError.
    void commit();

  private:
    std::filesystem::path path_;
    std::filesystem::path part_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace vk::logexport
