/*
 * Opens a shell folder as drive C: and reads its log as completed pairs. open_shell() checks the
 * files and gathers setup, names and, if asked for, rates in one ShellData; selection_parameters()
 * turns filter values into the parameters of a run; read_pairs() takes that disk and those
 * parameters, totals each selected pair and passes it to the sink. DOS errors met while opening
 * become ShellFileError with the host path, but those met while reading the log reach the caller
 * as DosError.
 */
#include "export/shell_data.h"

#include <memory>

#include "activitylog/run/pair_selection.h"
#include "framework/files/log_files.h"
#include "framework/files/log_line.h"
#include "framework/files/pair_hours.h"
#include "framework/setup_options.h"
#include "framework/text.h"
#include "platform/dos_error.h"
#include "platform/dos_stream.h"

namespace vk::logexport {

namespace fs = std::filesystem;
using namespace vk::activitylog;

namespace {

std::string error_text(const DosError& e) {
    std::string text = dos_error_text(e.code());
    if (e.line() > 0) text += " in line " + std::to_string(e.line());
    return text;
}

// A shell file must be there, be a file and be readable before anything is written.
void check_readable(DosFs& disk, const fs::path& folder, std::string_view name) {
    const fs::path path = folder / name;
    if (!disk.find_first(name)) throw ShellFileError(path.string() + ": no such file");
    // The stream is opened and dropped at once, as only the error it may throw matters here.
    try {
        (void)DosReadStream(disk, name);
    } catch (const DosError& e) {
        throw ShellFileError(path.string() + ": " + error_text(e));
    }
}

}  // namespace

fs::path default_shell_folder(const DriveMap::Lookup& env) {
    // The first two variables count only when they are not empty. This one names the drive itself,
    // so "C" is not added to it as it is below.
    if (const auto c = env("VANTORIK_DRIVE_C"); c && !c->empty()) return fs::path(*c) / "VANT";
    if (const auto home = env("VANTORIK_HOME"); home && !home->empty())
        return fs::path(*home) / "C" / "VANT";
    const auto home = env("HOME");
    return fs::path(home ? *home : std::string(".")) / "vantorik" / "C" / "VANT";
}

std::unique_ptr<ShellData> open_shell(const fs::path& folder, bool with_rates) {
    // With an error code, is_directory() returns false instead of throwing, so a folder that
    // cannot be examined ends in the same ShellFileError.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        throw ShellFileError(folder.string() + ": no such shell folder");
    }
    DriveMap drives;
    drives.set('C', folder);
    auto data = std::make_unique<ShellData>(drives, folder);
    DosFs& disk = data->disk;

    // The setup and the rate table are made when missing by the program's own loaders:
    // they are looked for first, so that nothing is ever created here.
    check_readable(disk, folder, kSetupFile);
    try {
        load_setup(disk, data->setup);
    } catch (const DosError& e) {
        throw ShellFileError((folder / kSetupFile).string() + ": " + error_text(e));
    }
    data->names = names_from_setup(data->setup);
    if (with_rates) {
        check_readable(disk, folder, kRateTableFile);
        try {
            data->rates = load_rate_table(disk);
        } catch (const DosError& e) {
            throw ShellFileError((folder / kRateTableFile).string() + ": " + error_text(e));
        } catch (const RateTableTooLong&) {
            throw ShellFileError((folder / kRateTableFile).string() +
                                 ": more rows than the table holds (100)");
        }
        // Must come after data->names is assigned, which would replace names that already had
        // their rates.
        attach_rates(data->names, *data->rates);
    }
    // Only checked here; read_pairs() opens the log again to read it.
    check_readable(disk, folder, kLogFile);
    return data;
}

RunParameters selection_parameters(const SetupRecord& setup, const std::string& from_date,
                                   const std::string& thru_date,
                                   const std::optional<std::string>& id_filter, MatchMode mode) {
    FilterFields fields = blank_filter_fields();
    fields[kModeField] = "S";
    // An empty date leaves the field blank, which keeps that side of the range open.
    if (!from_date.empty()) fields[kFromField] = from_date;
    if (!thru_date.empty()) fields[kThruField] = thru_date;
    // The summaries' counting, without the detail report and without the usage work file.
    fields[kDetailField] = "N";
    fields[kNameSummaryField] = "Y";
    fields[kIdSummaryField] = "N";
    // The option is forced on in a copy, so the caller's setup keeps its own value.
    SetupRecord s = setup;
    if (id_filter) {
        fields[kIdFilterField] = fit(*id_filter, 14);
        s.option(kIdentification) = "1";
    }
    return prepare_run(fields, s, mode);
}

LogReading read_pairs(DosFs& disk, const RunParameters& p, const PairSink& sink) {
    LogReading out;
    std::optional<ItemStream> log = open_log(disk);
    if (!log) throw DosError(DosErrorCode::kFileNotFound, std::string(kLogFile));
    PairSelection selection(p);
    StreamItem item;
    std::string line;
    while (log->next(item)) {
        // An item out of form is counted and skipped before the selection sees it.
        if (!normalise_into(item.text, item.length, line)) {
            ++out.damaged;
            continue;
        }
        const LineTake take = selection.take(line);
        if (take == LineTake::kAfterRange) break;  // the log is in date order
        // An uncountable line is counted here and then skipped by the next test, as it completes
        // no pair.
        if (take == LineTake::kUncountable) ++out.damaged;
        if (take != LineTake::kCompleted) continue;
        const std::string& activity = selection.activity_line();
        const Thousandths hours = pair_hours_value(activity, line);
        out.totals.add(activity[0], activity[1], hours);
        // The Pair only refers to the activity line and to line, which the next item overwrites,
        // so a sink must copy what it wants to keep. Without a sink only the totals are gathered.
        if (sink) sink(Pair{activity, line, hours});
    }
    return out;
}

}  // namespace vk::logexport
