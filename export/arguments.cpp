/*
 * Turns the exporter's command line into an ExportRequest, or throws UsageError with a message
 * that quotes the offending text. One pass over the arguments checks each value as it is met and
 * stores it; rules that involve several options wait until the pass is over, so options may come
 * in any order. Dates in either accepted form are reduced to MM-DD-YY on the way in, so later code
 * meets a single form. The table of export names serves both directions, from word to enum value
 * and back.
 */
#include "export/arguments.h"

#include <array>

#include "platform/ascii.h"

namespace vk::logexport {

namespace {

// Both the parser and what_name read this table, so a new kind of export is added here once. The
// error message for --what and the usage text spell the names out themselves and must be changed
// along with it.
constexpr std::array<std::pair<std::string_view, What>, 4> kWhats = {{
    {"pairs", What::kPairs},
    {"codes", What::kCodes},
    {"people", What::kPeople},
    {"bill", What::kBill},
}};

// Does not check the length: callers must first make sure that from + count lies within the text,
// as range_date does by testing the size before anything else.
bool is_digits(const std::string& text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (!is_digit(text[i])) return false;
    }
    return true;
}

// Expects digits already confirmed by is_digits. It is used for at most four of them, so the int
// cannot overflow; "07" gives 7.
int number_at(const std::string& text, std::size_t from, std::size_t count) {
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
    return n;
}

bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool real_date(int year, int month, int day) {
    // February stands at 29 so that the table alone refuses the 30th; the 29th itself is settled
    // by the leap-year test below. The month is checked before it is used as an index.
    constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    if (month == 2 && day == 29) return leap(year);
    return day <= kDays[static_cast<std::size_t>(month - 1)];
}

// Keeps only the last two digits and pads with a zero: 7 gives "07".
std::string two_digits(int n) {
    return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// The value of an option: the next argument, which must be there.
const std::string& value_of(const std::vector<std::string>& args, std::size_t& i) {
    // Moves i onto the value, so the caller's loop steps past it and does not read it as an
    // option. The next argument is taken whatever it looks like, even when it starts with a dash.
    // The result refers into args and copies nothing.
    if (i + 1 >= args.size()) throw UsageError("option " + args[i] + " needs a value");
    return args[++i];
}

}  // namespace

// Tells the two forms apart by length and the places of the dashes, then checks that the day
// exists. A text of the wrong shape and an impossible date both give nullopt, so the caller has
// one error to report.
std::optional<std::string> range_date(const std::string& text) {
    if (text.size() == 8 && text[2] == '-' && text[5] == '-' && is_digits(text, 0, 2) &&
        is_digits(text, 3, 2) && is_digits(text, 6, 2)) {
        // A two-digit year: 00 is taken as 2000, a leap year either way.
        if (!real_date(2000 + number_at(text, 6, 2), number_at(text, 0, 2), number_at(text, 3, 2)))
            return std::nullopt;
        // Already in the form the request uses, so it is passed on unchanged.
        return text;
    }
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && is_digits(text, 0, 4) &&
        is_digits(text, 5, 2) && is_digits(text, 8, 2)) {
        const int year = number_at(text, 0, 4);
        const int month = number_at(text, 5, 2);
        const int day = number_at(text, 8, 2);
        // Checked with the full year, before the century is dropped: 1900-02-29 is refused
        // although 02-29-00 is accepted. A good date such as 2024-03-05 becomes 03-05-24.
        if (!real_date(year, month, day)) return std::nullopt;
        // The log's range keys carry two-digit years, as the filter screen's dates do.
        return two_digits(month) + "-" + two_digits(day) + "-" + two_digits(year % 100);
    }
    return std::nullopt;
}

// The view points at a string literal, so it stays valid after the call; a value absent from the
// table gives an empty view.
std::string_view what_name(What what) {
    for (const auto& [name, w] : kWhats) {
        if (w == what) return name;
    }
    return "";
}

// When an option is repeated, the last value wins, though each one is still checked. Nothing here
// compares the two dates with each other.
ExportRequest parse_arguments(const std::vector<std::string>& args) {
    ExportRequest q;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            q.help = true;
        } else if (a == "--version") {
            q.version = true;
        } else if (a == "--shell") {
            q.shell_folder = value_of(args, i);
        } else if (a == "--from" || a == "--thru") {
            const std::string& v = value_of(args, i);
            const std::optional<std::string> date = range_date(v);
            if (!date) {
                throw UsageError("bad date for " + a + ": \"" + v +
                                 "\" (give MM-DD-YY or YYYY-MM-DD)");
            }
            (a == "--from" ? q.from_date : q.thru_date) = *date;
        } else if (a == "--id") {
            const std::string& v = value_of(args, i);
            // The length is counted in bytes. Blanks around other characters are kept as given,
            // because positions count when matching with MCP.
            if (v.empty() || v.size() > 14 || v.find_first_not_of(' ') == std::string::npos) {
                throw UsageError("bad identification filter for --id: \"" + v +
                                 "\" (1 to 14 characters, not all blanks)");
            }
            q.id_filter = v;
        } else if (a == "--match") {
            const std::string& v = value_of(args, i);
            if (v == "MW") {
                q.match_mode = activitylog::MatchMode::kMatchingWord;
            } else if (v == "MCP") {
                q.match_mode = activitylog::MatchMode::kMatchingCharacters;
            } else {
                throw UsageError("bad match mode for --match: \"" + v + "\" (give MW or MCP)");
            }
        } else if (a == "--what") {
            const std::string& v = value_of(args, i);
            // Cleared first so that an unknown name cannot hide behind an earlier good one: after
            // "--what codes --what x" the request would otherwise still hold codes.
            q.what.reset();
            for (const auto& [name, w] : kWhats) {
                if (v == name) q.what = w;
            }
            if (!q.what) {
                throw UsageError("bad value for --what: \"" + v +
                                 "\" (give pairs, codes, people or bill)");
            }
        } else if (a == "--format") {
            const std::string& v = value_of(args, i);
            if (v == "csv") {
                q.format = Format::kCsv;
            } else if (v == "json") {
                q.format = Format::kJsonLines;
            } else {
                throw UsageError("bad value for --format: \"" + v + "\" (give csv or json)");
            }
        } else if (a == "--output" || a == "-o") {
            q.output = value_of(args, i);
            // Refused here because an empty name would still count as a given output file.
            if (q.output->empty()) throw UsageError("option --output needs a file name");
        } else if (a == "--chart") {
            q.chart = value_of(args, i);
        } else {
            throw UsageError("unknown option \"" + a + "\" (see --help)");
        }
    }
    // Comes after the loop, so help or version needs no export option beside it, yet a bad option
    // elsewhere on the line still throws.
    if (q.help || q.version) return q;
    if (!q.what && !q.chart) throw UsageError("nothing to export: give --what or --chart");
    // --output names the file for the table alone; the chart brings its own file name.
    if (q.output && !q.what) throw UsageError("--output needs --what");
    if (q.chart) {
        const std::string& c = *q.chart;
        const auto ends = [&c](std::string_view s) {
            // The name must be longer than the ending, so a bare ".svg" is refused, and so is an
            // empty name. Case counts: "hours.SVG" does not pass.
            return c.size() > s.size() && c.compare(c.size() - s.size(), s.size(), s) == 0;
        };
        if (!ends(".svg") && !ends(".png") && !ends(".pdf")) {
            throw UsageError("bad chart file name \"" + c +
                             "\" (it must end in .svg, .png or .pdf)");
        }
    }
    return q;
}

// Nothing ties this text to the parser, so a changed option, limit or default has to be carried
// over by hand.
std::string usage_text() {
    return "usage: vantorik-export [--shell DIR] [--from DATE] [--thru DATE]\n"
           "                       [--id FILTER] [--match MW|MCP]\n"
           "                       [--what pairs|codes|people|bill] [--format csv|json]\n"
           "                       [--output FILE] [--chart FILE.svg|.png|.pdf]\n"
           "\n"
           "Exports the VANTORIK activity log (VKX-L002 of the shell folder) as CSV or JSON\n"
           "Lines, selected and totalled as the activity log program's reports do; the\n"
           "shell's files are only read.\n"
           "\n"
           "  --shell DIR     the shell folder (default: $VANTORIK_DRIVE_C/VANT, else\n"
           "                  $VANTORIK_HOME/C/VANT, else ~/vantorik/C/VANT)\n"
           "  --from DATE     first day of the range, MM-DD-YY or YYYY-MM-DD (default: the\n"
           "                  first line of the log)\n"
           "  --thru DATE     last day of the range (default: the last line of the log);\n"
           "                  years compare by their last two digits, as in the reports\n"
           "  --id FILTER     identification filter; ************** takes every identified\n"
           "                  pair, XXXXXXXXXXXXXX every pair without an identification\n"
           "  --match MODE    MW: the filter is a word within the identification (default);\n"
           "                  MCP: its characters must stand at their positions\n"
           "  --what WHAT     pairs:  code,activity,identification,start,end,hours\n"
           "                  codes:  code,activity,pairs,hours,share\n"
           "                  people: identification,code,activity,pairs,hours\n"
           "                  bill:   identification,code,activity,pairs,hours,rate,amount\n"
           "                          (priced by VK5-S005)\n"
           "  --format FORMAT csv (RFC 4180 with a header row, the default) or json (JSON\n"
           "                  Lines: one object a line)\n"
           "  --output FILE   write to FILE (replaced whole, or left as it was on an\n"
           "                  error) instead of standard output\n"
           "  --chart FILE    draw hours per activity, per identification and per month\n"
           "                  into FILE, an .svg, .png or .pdf picture\n"
           "  --help, --version\n"
           "\n"
           "Exit status: 0 done, 2 a bad option or date, or a shell file missing or\n"
           "unreadable (then nothing is written), 1 a failure while writing.\n";
}

}  // namespace vk::logexport
