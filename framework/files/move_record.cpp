/*
 * Swaps the names of batch files and keeps a text record from which a swap cut short can be
 * finished. plan_batch_exchange notes which files exist, their hashes and a free passing name;
 * exchange_batch_files renames by those notes without reading the files again. After an
 * interruption finish_interrupted_move parses the record, and complete_batch_exchange hashes the
 * files to see what each name holds now. A plan therefore has to be made before the first rename,
 * while both files still stand under their old names. format_move_record and parse_move_record
 * must agree on every line of the text.
 */
#include "framework/files/move_record.h"

#include <array>
#include <charconv>
#include <filesystem>

#include "platform/dos_error.h"
#include "platform/dos_stream.h"

namespace vk {

namespace {

// The names a file passes through while two files exchange names. A file of such a name
// left from before is never touched: the next free one is taken instead.
constexpr std::array<std::string_view, 4> kPassingNames = {"XX.BAT", "XX1.BAT", "XX2.BAT",
                                                           "XX3.BAT"};

constexpr std::string_view kRecordHeading = "VANTORIK SUB ACTIVITY MOVE";
constexpr std::string_view kLineEnd = "\r\n";

// FNV-1a of a file's bytes: enough to tell two batch files apart, read a piece at a time
// so that a file of any size is never held whole.
std::uint64_t file_hash(const DosFs& disk, const std::string& name) {
    // The 64-bit FNV-1a starting value, which is also the hash of an empty file. Hashes are stored
    // in records, so another algorithm would make every file of an older record look foreign.
    std::uint64_t h = 14695981039346656037ull;
    DosReadStream in(disk, name);
    std::array<char, 64 * 1024> buf{};
    for (std::size_t n; (n = in.read(buf.data(), buf.size())) > 0;) {
        for (std::size_t i = 0; i < n; ++i) {
            // Without the cast a byte such as 0xE9 could be a negative char, and its sign
            // extension would flip the upper 56 bits too.
            h ^= static_cast<unsigned char>(buf[i]);
            h *= 1099511628211ull;
        }
    }
    return h;
}

// Keeps the separator, so a name can be appended directly: "C:\VANT\B2.BAT" gives "C:\VANT\",
// "C:B2.BAT" gives "C:", and a bare "B2.BAT" gives an empty text.
std::string directory_of(std::string_view name) {
    const std::size_t cut = name.find_last_of("\\:");
    return std::string(cut == std::string_view::npos ? std::string_view()
                                                     : name.substr(0, cut + 1));
}

bool taken(const DosFs& disk, const std::string& name) {
    const auto host = disk.host_path(name);
    std::error_code ec;
    // A name counts as taken in doubt as well: when it has no host path, or when the check itself
    // fails. exists returns false on an error, so ec has to be looked at after it.
    return !host || std::filesystem::exists(*host, ec) || ec;
}

bool renamed(DosFs& disk, const std::string& from, const std::string& to) {
    try {
        disk.rename_file(from, to);
        return true;
    } catch (const DosError&) {
        return false;
    }
}

// Which of the two files of an exchange a name holds now.
enum class Holds { kNothing, kSource, kDestination, kOther };

// The had_ flags are tested before the hashes because a missing file leaves its hash at 0, which
// is no real content. When both files have the same text the source's test wins, so kDestination
// is not returned then.
Holds holds(const DosFs& disk, const BatchExchange& x, const std::string& name) {
    if (!disk.find_first(name)) return Holds::kNothing;
    const std::uint64_t h = file_hash(disk, name);
    if (x.had_source && h == x.source_hash) return Holds::kSource;
    if (x.had_destination && h == x.destination_hash) return Holds::kDestination;
    return Holds::kOther;
}

// Reads a record's text item by item: lines, and texts of a given length.
class RecordReader {
  public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    // A line counts only with its line end, so a last line cut off in the middle gives nullopt.
    // The views returned point into the text given to the constructor, which has to outlive them.
    std::optional<std::string_view> line() {
        const std::size_t end = text_.find(kLineEnd);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view l = text_.substr(0, end);
        text_.remove_prefix(end + kLineEnd.size());
        return l;
    }
    std::optional<std::string_view> bytes(std::size_t n) {
        if (text_.size() < n + kLineEnd.size() || text_.substr(n, kLineEnd.size()) != kLineEnd)
            return std::nullopt;
        std::string_view b = text_.substr(0, n);
        text_.remove_prefix(n + kLineEnd.size());
        return b;
    }
    bool at_end() const { return text_.empty(); }

  private:
    std::string_view text_;
};

template <typename Number>
std::optional<Number> number_of(std::string_view text, int base = 10) {
    Number n{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n, base);
    // The whole text has to be the number: "12x" and an empty text both give nullopt.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
    return n;
}

std::string hex(std::uint64_t n) {
    std::array<char, 17> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), n, 16);
    return std::string(buf.data(), r.ptr);
}

// Reads the five lines after "EXCHANGE" in the order format_move_record writes them: three names,
// the two flags, the two hashes.
std::optional<BatchExchange> parse_exchange(RecordReader& in) {
    BatchExchange x;
    const auto source = in.line();
    const auto destination = in.line();
    const auto passing = in.line();
    const auto had = in.line();
    const auto hashes = in.line();
    if (!source || !destination || !passing || !had || !hashes) return std::nullopt;
    // Only these four texts pass, so positions 0 and 2 below are sure to exist and to hold a flag.
    if (*had != "0 0" && *had != "0 1" && *had != "1 0" && *had != "1 1") return std::nullopt;
    const std::size_t blank = hashes->find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const auto sh = number_of<std::uint64_t>(hashes->substr(0, blank), 16);
    const auto dh = number_of<std::uint64_t>(hashes->substr(blank + 1), 16);
    if (!sh || !dh) return std::nullopt;
    x.source = std::string(*source);
    x.destination = std::string(*destination);
    x.passing = std::string(*passing);
    x.had_source = (*had)[0] == '1';
    x.had_destination = (*had)[2] == '1';
    x.source_hash = *sh;
    x.destination_hash = *dh;
    return x;
}

}  // namespace

std::optional<BatchExchange> plan_batch_exchange(const DosFs& disk, std::string source,
                                                 std::string destination) {
    BatchExchange x;
    x.had_source = disk.find_first(source);
    x.had_destination = disk.find_first(destination);
    if (x.had_source) x.source_hash = file_hash(disk, source);
    if (x.had_destination) x.destination_hash = file_hash(disk, destination);
    const std::string dir = directory_of(source);
    for (std::string_view n : kPassingNames) {
        const std::string candidate = dir + std::string(n);
        // With XX.BAT and XX1.BAT taken, for example, the passing name becomes XX2.BAT.
        if (taken(disk, candidate)) continue;
        x.passing = candidate;
        break;
    }
    // Only two files that trade places need a passing name; a file alone may be planned with an
    // empty one.
    if (x.passing.empty() && x.had_source && x.had_destination) return std::nullopt;
    x.source = std::move(source);
    x.destination = std::move(destination);
    return x;
}

bool exchange_batch_files(DosFs& disk, const BatchExchange& x) {
    auto undo = [&disk](const std::string& from, const std::string& to) {
        disk.rename_file(from, to);  // a failure here is thrown: the files stand between
    };
    if (!x.had_source && !x.had_destination) return true;
    if (x.had_source != x.had_destination) {
        return x.had_source ? renamed(disk, x.source, x.destination)
                            : renamed(disk, x.destination, x.source);
    }
    // With B2.BAT, B3.BAT and XX.BAT the steps are B2 to XX, B3 to B2, XX to B3. Each rename goes
    // to a name the step before has freed.
    if (!renamed(disk, x.source, x.passing)) return false;
    if (!renamed(disk, x.destination, x.source)) {
        undo(x.passing, x.source);
        return false;
    }
    if (!renamed(disk, x.passing, x.destination)) {
        // The order matters: the destination's file has to leave the source's name before the
        // source's file can return to it.
        undo(x.source, x.destination);
        undo(x.passing, x.source);
        return false;
    }
    return true;
}

BatchExchange reversed(const BatchExchange& x) {
    BatchExchange r = x;
    std::swap(r.source, r.destination);
    std::swap(r.had_source, r.had_destination);
    std::swap(r.source_hash, r.destination_hash);
    return r;
}

bool exchange_all(DosFs& disk, const std::vector<BatchExchange>& exchanges) {
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        if (exchange_batch_files(disk, exchanges[i])) continue;
        // i is the number of exchanges finished before the failing one, which has already put its
        // own files back.
        undo_exchanges(disk, exchanges, i);
        return false;
    }
    return true;
}

void undo_exchanges(DosFs& disk, const std::vector<BatchExchange>& exchanges, std::size_t done) {
    // The test comes before the decrement, so the unsigned index cannot wrap: done = 3 visits 2,
    // 1, 0, and done = 0 visits none.
    for (std::size_t j = done; j-- > 0;) {
        if (!exchange_batch_files(disk, reversed(exchanges[j])))
            throw_dos_error(DosErrorCode::kAccessDenied, exchanges[j].source);
    }
}

// Hashes what lies under each name, then renames step by step until both files are in place. Files
// already in place cause no rename, so a second run over a finished exchange changes nothing.
void complete_batch_exchange(DosFs& disk, const BatchExchange& x) {
    // Where each of the two files is now: the source's file belongs under the
    // destination's name and the other way round.
    const std::array<const std::string*, 3> names = {&x.source, &x.destination, &x.passing};
    std::array<Holds, 3> now{};
    // A file alone moves without the passing name, whatever may lie there.
    const bool passes = x.had_source && x.had_destination && !x.passing.empty();
    for (std::size_t i = 0; i < names.size(); ++i) {
        now[i] = (i == 2 && !passes) ? Holds::kNothing : holds(disk, x, *names[i]);
        // One foreign file under any name looked at stops the whole exchange before its first
        // rename.
        if (now[i] == Holds::kOther) return;  // not a file of this move
    }
    // Two files of one text: either is the other's, they only need both names.
    const bool same_text = x.had_source && x.had_destination && x.source_hash == x.destination_hash;
    auto find = [&now](Holds h) -> int {
        for (int i = 0; i < 3; ++i)
            if (now[static_cast<std::size_t>(i)] == h) return i;
        return -1;
    };
    auto move = [&](int from, int to) {
        disk.rename_file(*names[static_cast<std::size_t>(from)],
                         *names[static_cast<std::size_t>(to)]);
        // The table follows each rename, so the later rounds need not read and hash the files
        // again.
        now[static_cast<std::size_t>(to)] = now[static_cast<std::size_t>(from)];
        now[static_cast<std::size_t>(from)] = Holds::kNothing;
    };
    constexpr int kSource = 0, kDestination = 1, kPassing = 2;
    // Equal hashes make holds report kSource for both files, so the search below could not tell
    // them apart. Only a file left under the passing name has to move, into whichever name is
    // empty.
    if (same_text) {
        if (now[kPassing] == Holds::kNothing) return;
        move(kPassing, now[kSource] == Holds::kNothing ? kSource : kDestination);
        return;
    }
    // At most three renames bring any arrangement into place.
    for (int round = 0; round < 3; ++round) {
        // If nothing has moved yet, the rounds run source to passing, destination to source,
        // passing to destination. If the stop came after the second of these, only the last
        // remains.
        const int src_file = find(Holds::kSource);
        const int dst_file = find(Holds::kDestination);
        // A file found under none of the names counts as placed, since there is nothing to rename.
        const bool src_placed = src_file < 0 || src_file == kDestination;
        const bool dst_placed = dst_file < 0 || dst_file == kSource;
        if (src_placed && dst_placed) return;
        if (!dst_placed && now[kSource] == Holds::kNothing) {
            move(dst_file, kSource);
        } else if (!src_placed && now[kDestination] == Holds::kNothing) {
            move(src_file, kDestination);
        } else if (now[kPassing] == Holds::kNothing && passes) {
            // Both names are held by the wrong files: the source's file steps aside.
            move(kSource, kPassing);
        } else {
            // No name is free to move into, for instance when a source file that moves alone finds
            // a copy of its text under the destination's name. All files stay as they are.
            return;
        }
    }
}

std::string format_move_record(const MoveRecord& record) {
    std::string out;
    auto line = [&out](std::string_view l) {
        out += l;
        out += kLineEnd;
    };
    line(kRecordHeading);
    for (const BatchExchange& x : record.exchanges) {
        line("EXCHANGE");
        line(x.source);
        line(x.destination);
        line(x.passing);
        line(std::string(x.had_source ? "1" : "0") + " " + (x.had_destination ? "1" : "0"));
        line(hex(x.source_hash) + " " + hex(x.destination_hash));
    }
    for (const FileText& f : record.files) {
        // The length goes ahead of the text, so the text may itself hold line ends or a line "END"
        // without ending the entry early.
        line("FILE " + std::to_string(f.text.size()));
        line(f.name);
        line(f.text);
    }
    // Marks the record as whole: the parser rejects a text that stops before this line.
    line("END");
    return out;
}

std::optional<MoveRecord> parse_move_record(std::string_view text) {
    RecordReader in(text);
    // An empty text has no first line, and an empty optional is unequal to the heading, so it is
    // rejected here too.
    if (in.line() != kRecordHeading) return std::nullopt;
    MoveRecord record;
    for (;;) {
        const auto l = in.line();
        if (!l) return std::nullopt;
        if (*l == "END") break;
        if (*l == "EXCHANGE") {
            auto x = parse_exchange(in);
            if (!x) return std::nullopt;
            record.exchanges.push_back(std::move(*x));
        } else if (l->starts_with("FILE ")) {
            const auto size = number_of<std::size_t>(l->substr(5));
            const auto name = in.line();
            if (!size || !name || name->empty()) return std::nullopt;
            const auto body = in.bytes(*size);
            if (!body) return std::nullopt;
            record.files.push_back({std::string(*name), std::string(*body)});
        } else {
            return std::nullopt;
        }
    }
    // Anything after "END" makes the record invalid, and no part of it is used.
    if (!in.at_end()) return std::nullopt;
    return record;
}

void finish_interrupted_move(DosFs& disk) {
    if (!disk.find_first(kMoveRecordFile)) return;
    // A record holds a setup and a password file twice at most: a far larger file is none.
    constexpr std::size_t kLargestRecord = 4u << 20;
    std::optional<MoveRecord> record;
    if (const auto text = disk.read_file_within(kMoveRecordFile, kLargestRecord))
        record = parse_move_record(*text);
    if (record) {
        // Every exchange is completed before the first file is rewritten, as in the move itself.
        for (const BatchExchange& x : record->exchanges) complete_batch_exchange(disk, x);
        for (const FileText& f : record->files)
            disk.rewrite_file(f.name, f.text, FileAccess::kOwnerOnly);
    }
    // The record goes last: if a step above throws, it is still there, and the next run can repeat
    // the steps because files already in place are not moved again.
    disk.delete_file(kMoveRecordFile);
}

}  // namespace vk
