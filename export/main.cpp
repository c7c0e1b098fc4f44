// vantorik-export: the activity log of a VANTORIK shell folder as CSV or JSON Lines, and
// charts of its hours.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "export/export_command.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto env = [](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        if (v == nullptr) return std::nullopt;
        return std::string(v);
    };
    return vk::logexport::run_export(args, env, std::cout, std::cerr);
}
