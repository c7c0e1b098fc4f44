#pragma once
// A headless PC whose files in C:\VANT a test writes and reads back whole, byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/headless.h"

namespace vk::test {

struct PcWithVantFiles {
    HeadlessMachine pc;

    void write(const std::string& name, std::string_view text) {
        std::ofstream(pc.vant_dir() / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(pc.vant_dir() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(pc.vant_dir() / name);
    }
};

}  // namespace vk::test
