/*
 * Carries one export from the command line to its exit status. The output files are set up before
 * the log is read, so a bad target is reported early, and they are committed only at the end. A
 * single reading of the log feeds everything: pairs are written as they arrive, while codes,
 * people, bill and charts wait for the totals. Each stage catches its own exceptions and turns
 * them into one line on err and a status.
 */
#include "export/export_command.h"

#include <memory>
#include <optional>

#include "activitylog/rates/pricing.h"
#include "export/arguments.h"
#include "export/charts.h"
#include "export/output_file.h"
#include "export/record_writer.h"
#include "export/rows.h"
#include "export/shell_data.h"
#include "framework/files/log_files.h"
#include "framework/files/rate_table.h"
#include "framework/files/setup.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace vk::logexport {

namespace fs = std::filesystem;
using namespace vk::activitylog;

namespace {

constexpr std::string_view kProgram = "vantorik-export";

// Hands the status back so that callers can report and return in one statement.
int fail(std::ostream& err, int status, const std::string& message) {
    err << kProgram << ": " << message << "\n";
    return status;
}

// The selection in words, for the charts' subtitle.
std::string selection_text(const ExportRequest& q) {
    std::string text;
    if (q.from_date.empty() && q.thru_date.empty()) {
        text = "all dates";
    } else {
        // An open side is put in words: only a thru date of 03-31-92 gives "the first line thru
        // 03-31-92".
        text = (q.from_date.empty() ? "the first line" : q.from_date) + " thru " +
               (q.thru_date.empty() ? "the last line" : q.thru_date);
    }
    if (q.id_filter) {
        text += ", identification filter \"" + *q.id_filter + "\" (" +
                (q.match_mode == MatchMode::kMatchingWord ? "MW" : "MCP") + ")";
    } else {
        text += ", all identifications";
    }
    return text;
}

// The export never writes over the files it reads, nor makes one of them where it is
// missing: not through a link, and not under another case of its name, which the shell's
// programs would take for it.
void refuse_shell_file(const ShellData& shell, const std::string& target) {
    // The error code overloads keep a missing file from throwing; a comparison that fails counts
    // as no match.
    std::error_code ec;
    // Resolves links in the part of the path that exists, so a target not yet created can be
    // examined too.
    const fs::path where = fs::weakly_canonical(fs::absolute(target, ec), ec);
    for (const std::string_view name : {kSetupFile, kLogFile, kRateTableFile}) {
        const fs::path file = shell.folder / name;
        // Finds a target that already is the shell's file, reached through a link or another path.
        const bool linked =
            fs::exists(target, ec) && fs::exists(file, ec) && fs::equivalent(file, target, ec);
        // Finds a target in the shell folder by name alone, which also covers a file that does not
        // exist yet.
        const bool named = fs::equivalent(where.parent_path(), shell.folder, ec) &&
                           dos_names_equal(where.filename().string(), name);
        if (linked || named) {
            throw UsageError(target + ": is the shell's own " + std::string(name) +
                             ", which the export only reads");
        }
    }
}

// The last four characters, dot included: "use.svg" gives ".svg". The name must have at least
// four.
std::string extension_of(const std::string& file) {
    return file.substr(file.size() - 4);
}

// reading is filled by every run; people and months only when the request needs them.
struct Collected {
    LogReading reading;
    PeopleTotals people;
    MonthHours months;
};

}  // namespace

int run_export(const std::vector<std::string>& args, const DriveMap::Lookup& env, std::ostream& out,
               std::ostream& err) {
    ExportRequest q;
    try {
        q = parse_arguments(args);
    } catch (const UsageError& e) {
        return fail(err, kExitBadUse, e.what());
    }
    if (q.help) {
        out << usage_text();
        return kExitDone;
    }
    if (q.version) {
        out << kProgram << " " << kVersion << "\n";
        return kExitDone;
    }

    const fs::path folder = q.shell_folder ? fs::path(*q.shell_folder) : default_shell_folder(env);
    // Declared outside the try block because they are used until the end of the run.
    std::unique_ptr<ShellData> shell;
    std::unique_ptr<OutputFile> output;
    std::unique_ptr<OutputFile> chart;
    try {
        // Only a bill passes true here, and only a bill uses shell->rates further down.
        shell = open_shell(folder, q.what == What::kBill);
        if (q.output) {
            // Has to come before the OutputFile is made, so that a refused target is not touched.
            refuse_shell_file(*shell, *q.output);
            output = std::make_unique<OutputFile>(*q.output);
        }
        if (q.chart) {
            refuse_shell_file(*shell, *q.chart);
            chart = std::make_unique<OutputFile>(*q.chart);
        }
    } catch (const ShellFileError& e) {
        return fail(err, kExitBadUse, e.what());
    } catch (const UsageError& e) {
        return fail(err, kExitBadUse, e.what());
    } catch (const OutputError& e) {
        return fail(err, kExitBadUse, e.what());
    }

    const RunParameters p =
        selection_parameters(shell->setup, q.from_date, q.thru_date, q.id_filter, q.match_mode);
    std::ostream& sink = output ? static_cast<std::ostream&>(output->stream()) : out;
    std::optional<RecordWriter> writer;
    // Stays empty when only a chart is asked for. The uses of writer below all test q.what for a
    // value first, which an empty q.what never equals.
    if (q.what) writer.emplace(sink, q.format, header_of(*q.what));

    Collected c;
    // The charts need the totals by person as well, for their identification panel.
    const bool by_person = q.what == What::kPeople || q.what == What::kBill || q.chart;
    try {
        c.reading = read_pairs(shell->disk, p, [&](const Pair& pair) {
            if (q.what == What::kPairs) writer->write(pair_row(shell->names, pair));
            if (by_person) c.people.add(pair);
            if (q.chart) c.months.add(pair);
        });
    } catch (const DosError& e) {
        return fail(err, kExitBadUse,
                    (shell->folder / kLogFile).string() + ": " + dos_error_text(e.code()));
    }

    // At most one of these applies; pairs were already written during the reading.
    if (q.what == What::kCodes) write_codes(*writer, c.reading.totals, shell->names);
    if (q.what == What::kPeople) write_people(*writer, c.people, shell->names);
    if (q.what == What::kBill) {
        write_bill(*writer, c.people, shell->names, id_pricing(*shell->rates, p.filter));
    }

    try {
        if (output) {
            // The records are committed before the chart is drawn, so a failing chart leaves them
            // in place.
            output->commit();
        } else if (q.what) {
            // Flushing brings a pending write error to light while it can still change the exit
            // status.
            out.flush();
            if (!out) throw OutputError("standard output: write failed");
        }
        if (chart) {
            ChartInput in;
            in.totals = &c.reading.totals;
            in.people = &c.people;
            in.months = &c.months;
            in.names = &shell->names;
            in.subtitle = selection_text(q);
            // Cairo opens the file itself by its path, so the chart file is handed over before
            // drawing. If drawing throws, commit is not reached.
            chart->hand_over();
            draw_charts(in, chart->part_path(), extension_of(*q.chart));
            chart->commit();
        }
    } catch (const OutputError& e) {
        return fail(err, kExitFailed, e.what());
    } catch (const ChartError& e) {
        return fail(err, kExitFailed, e.what());
    }
    // Damaged lines are only mentioned on err; the export still counts as done.
    if (c.reading.damaged > 0) {
        err << kProgram << ": " << c.reading.damaged << " damaged line"
            << (c.reading.damaged == 1 ? "" : "s") << " of " << (shell->folder / kLogFile).string()
            << " skipped, as the reports skip them\n";
    }
    return kExitDone;
}

}  // namespace vk::logexport
