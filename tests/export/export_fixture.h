/*
 * Each test starts from a setup record held in memory, writes it and the other shell files to the
 * headless PC's disk, and calls the export in process with string streams in place of the standard
 * ones. A run hands back status, output and error text as one value, and the two text helpers
 * split such text into lines or CSV records. The constructor fills the record without writing it,
 * so a test calls write_files after its last change to the setup and before the run, and adds a
 * log and rates where the export reads them.
 */
#pragma once
// A shell folder on the headless PC (C:\VANT) with a setup, a log and a rate table, and
// vantorik-export run on it in process.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "export/export_command.h"
#include "export/shell_data.h"
#include "framework/files/rate_table.h"
#include "framework/files/setup.h"
#include "framework/setup_options.h"
#include "platform/headless.h"
#include "support/program_run.h"
#include "support/runtime_fixture.h"
#include "support/temp_tree.h"

namespace vk::test {

struct ExportRun {
    // Starts at a value that equals none of the exit statuses the tests expect, which are 0, 1 and
    // 2.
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
            // Only a CR right before the LF goes; one elsewhere stays in the line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    // A text that ends with a line end adds no empty line here, while a last line without one is
    // kept.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A reader of RFC 4180 text: fields split at commas, quoted fields with doubled quotes,
// records ended by CR LF.
inline std::vector<std::vector<std::string>> read_csv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false, was_quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote is tested before the closing one: "a""b" reads as a"b, and the
            // second quote of the two is stepped over.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty() && !was_quoted) {
            quoted = was_quoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
            was_quoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            was_quoted = false;
            ++i;
        } else {
            EXPECT_FALSE(c == '\n' || c == '\r' || c == '"') << "bare " << int(c) << " at " << i;
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && record.empty()) << "the last record has no CR LF";
    return records;
}

struct ExportFixture : ::testing::Test {
    HeadlessMachine pc;
    SetupRecord setup = colour_setup();

    ExportFixture() {
        setup.option(kIdentification) = "1";
        setup.activities[0].name = "WORD PROCESSING";
        // The comma makes a CSV field of this name need quotes, so a row that carries it also
        // tests the quoting.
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
    // Each row is put between quotes as it stands, without doubling quotes inside it.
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
        // The lookup finds no name set, so the result does not hang on the environment of whoever
        // runs the tests.
        r.status = logexport::run_export(
            args, [](const std::string&) { return std::optional<std::string>(); }, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
};

}  // namespace vk::test
