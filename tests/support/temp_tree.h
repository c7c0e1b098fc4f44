/*
 * Gives a test a uniquely named folder under the host's temporary directory for as long as the
 * object lives. Paths handed out by dir and file lie inside it and go stale when it is destroyed.
 */
#pragma once
// A fresh host folder for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace vk::test {

class TempTree {
  public:
    TempTree() {
        // mkdtemp overwrites the X's in place, so it needs a writable string.
        std::string templ = (std::filesystem::temp_directory_path() / "vk-disk-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = templ;
    }
    ~TempTree() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dir(const std::filesystem::path& rel) const {
        std::filesystem::create_directories(root_ / rel);
        return root_ / rel;
    }
    std::filesystem::path file(const std::filesystem::path& rel, std::string_view content) const {
        const auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the content is written
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

  private:
    std::filesystem::path root_;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vk::test
