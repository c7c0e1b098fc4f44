#pragma once
// A shell folder on the headless PC (C:\VANT) with a setup, a log and a rate table, and
// vantorik-export run on it in process.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "activitylog/rate_table.h"
#include "export/export_command.h"
#include "export/shell_data.h"
#include "framework/setup.h"
#include "framework/setup_options.h"
#include "platform/headless.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "support/temp_tree.h"

namespace vk::test {

struct ExportRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The lines of a text, split at CR LF or LF.
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

struct ExportFixture : ::testing::Test {
    HeadlessMachine pc;
    SetupRecord setup = colour_setup();

    ExportFixture() {
        setup.option(kIdentification) = "1";
        setup.activities[0].name = "WORD PROCESSING";
        setup.activities[0].subs[0].name = "LETTERS, MEMOS";
        setup.activities[1].name = "SPREADSHEET";
        setup.activities[2].name = "ACCOUNTS";
        setup.activities[2].subs[1].name = "PAYROLL";
    }
    void write_files() { write_setup(pc, setup); }
    void log(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        pc.disk.rewrite_file("VKX-L002", text, FileAccess::kOwnerOnly);
    }
    void log_text(const std::string& text) {
        pc.disk.rewrite_file("VKX-L002", text, FileAccess::kOwnerOnly);
    }
    void rates(const std::vector<std::string>& rows) {
        std::string text;
        for (const auto& r : rows) text += "\"" + r + "\"\r\n";
        pc.disk.rewrite_file("VK5-S005", text, FileAccess::kOwnerOnly);
    }
    std::string folder() const { return pc.vant_dir().string(); }

    // The export with --shell set to the PC's C:\VANT.
    ExportRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--shell", folder()});
        return run_bare(args);
    }
    ExportRun run_bare(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        ExportRun r;
        r.status = logexport::run_export(
            args, [](const std::string&) { return std::optional<std::string>(); }, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
};

}  // namespace vk::test
