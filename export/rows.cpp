/*
 * Shapes the pairs and totals of a log into the fields that RecordWriter prints. Pairs become rows
 * one by one, code rows come from the name summary, and the people and bill rows come from
 * PeopleTotals, which must have been given its pairs before rows() is called. The fields of a row
 * must stand in the order of header_of(), since the writer joins them by position. Names and
 * identifications are trimmed and converted from code page 437 to UTF-8 on the way, and figures
 * stay integers until decimal_text() places the point.
 */
#include "export/rows.h"

#include <algorithm>

#include "activitylog/reports/name_summary.h"
#include "framework/files/log_line.h"
#include "framework/text.h"
#include "platform/cp437.h"

namespace vk::logexport {

using namespace vk::activitylog;

std::vector<std::string> header_of(What what) {
    switch (what) {
        case What::kPairs:
            return {"code", "activity", "identification", "start", "end", "hours"};
        case What::kCodes:
            return {"code", "activity", "pairs", "hours", "share"};
        case What::kPeople:
            return {"identification", "code", "activity", "pairs", "hours"};
        case What::kBill:
            return {"identification", "code", "activity", "pairs", "hours", "rate", "amount"};
    }
    // A value that matches no case gives no columns; the JSON writer would then print empty
    // objects.
    return {};
}

std::string decimal_text(std::int64_t value, int decimals) {
    // The magnitude as unsigned, so that the most negative value has one too.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const auto d = static_cast<std::size_t>(decimals);
    if (d > 0) {
        // Zeros are added in front until one digit is left before the point: 5 with 3 decimals
        // becomes "0005" and then "0.005", while 1500 needs none and becomes "1.500".
        if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
        digits.insert(digits.size() - d, ".");
    }
    return value < 0 ? "-" + digits : digits;
}

// Cuts by fixed position, so the line must be normalised first; substr throws when a start lies
// beyond the end. "C303-14-199209:05:00" gives "1992-03-14T09:05:00".
std::string iso_time(const std::string& line) {
    // Columns 3-12 "MM-DD-YYYY", 13-20 "HH:MM:SS".
    return line.substr(8, 4) + "-" + line.substr(2, 2) + "-" + line.substr(5, 2) + "T" +
           line.substr(12, 8);
}

std::string identification_text(const std::string& id14) {
    return cp437_to_utf8(rtrim(id14));
}

// The main activity is looked up by a number counted from 0, so 'C' goes in as 2.
std::string activity_text(const CodeNames& names, char main_code, int sub_code) {
    return cp437_to_utf8(rtrim(line_name(names, main_code - 'A', sub_code)));
}

std::vector<Field> pair_row(const CodeNames& names, const Pair& pair) {
    const std::string& a = pair.activity;
    // A log line begins with its code, so "C3" is looked up as 'C' and 3.
    return {text_field(a.substr(0, 2)),
            text_field(activity_text(names, a[0], a[1] - '0')),
            text_field(identification_text(identification(a))),
            text_field(iso_time(a)),
            text_field(iso_time(pair.end)),
            number_field(decimal_text(pair.hours, 3))};
}

void write_codes(RecordWriter& w, const UsageTotals& totals, const CodeNames& names) {
    const NameSummary summary = name_summary(totals, names, "");
    for (const NameSection& section : summary.sections) {
        for (const NameLine& line : section.codes) {
            // The braces build a string of two characters, 'C' and 3 giving "C3". The cast is
            // needed because '0' plus a number is an int, which braces do not narrow to char.
            w.write(
                {text_field(std::string{line.main_code, static_cast<char>('0' + line.sub_code)}),
                 text_field(cp437_to_utf8(rtrim(line.name))),
                 number_field(std::to_string(line.pairs)),
                 number_field(decimal_text(line.hours, 3)),
                 number_field(decimal_text(line.percent_tenths, 1))});
        }
    }
}

// Builds the key from the last characters of the line, the identification, followed by its first
// two, the code. A key met for the first time starts from an empty CodeUsage. The key is a member
// so that its storage serves again for the next pair.
void PeopleTotals::add(const Pair& pair) {
    key_.assign(pair.activity, kLogLineWidth - kIdentificationWidth, kIdentificationWidth);
    key_.append(pair.activity, 0, 2);
    CodeUsage& u = by_key_[key_];
    ++u.pairs;
    u.hours += pair.hours;
}

// Cuts each key at the fixed identification width and sorts the copies, as the unordered map has
// no order of its own. Keys are distinct, so no two rows compare equal and the same pairs give the
// same order.
std::vector<PeopleTotals::Row> PeopleTotals::rows() const {
    std::vector<Row> out;
    out.reserve(by_key_.size());
    for (const auto& [key, usage] : by_key_) {
        out.push_back(
            {key.substr(0, kIdentificationWidth), key.substr(kIdentificationWidth), usage});
    }
    const auto order = [](const Row& a, const Row& b) {
        // Compared as unsigned characters, so that the PC's characters above 127 follow "Z".
        const auto less = [](const std::string& x, const std::string& y) {
            return std::lexicographical_compare(
                x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
                    return static_cast<unsigned char>(c) < static_cast<unsigned char>(d);
                });
        };
        if (a.identification != b.identification) return less(a.identification, b.identification);
        return less(a.code, b.code);
    };
    std::sort(out.begin(), out.end(), order);
    return out;
}

namespace {

// Shared by the people and bill exports, whose first five columns are the same.
std::vector<Field> people_fields(const PeopleTotals::Row& row, const CodeNames& names) {
    return {text_field(identification_text(row.identification)), text_field(row.code),
            text_field(activity_text(names, row.code[0], row.code[1] - '0')),
            number_field(std::to_string(row.usage.pairs)),
            number_field(decimal_text(row.usage.hours, 3))};
}

}  // namespace

void write_people(RecordWriter& w, const PeopleTotals& people, const CodeNames& names) {
    for (const PeopleTotals::Row& row : people.rows()) w.write(people_fields(row, names));
}

void write_bill(RecordWriter& w, const PeopleTotals& people, const CodeNames& names,
                const IdPricing& pricing) {
    for (const PeopleTotals::Row& row : people.rows()) {
        const char main_code = row.code[0];
        const int sub_code = row.code[1] - '0';
        // Rate and amount are both asked for with the row's summed hours, not pair by pair.
        const Thousandths rate = id_line_rate(names, pricing, main_code, sub_code, row.usage.hours);
        std::vector<Field> f = people_fields(row, names);
        // Appended after the five shared fields, to stand under "rate" and "amount" in the bill
        // header.
        f.push_back(number_field(decimal_text(rate, 3)));
        f.push_back(number_field(
            decimal_text(id_line_amount(names, pricing, main_code, sub_code, row.usage.hours), 3)));
        w.write(f);
    }
}

}  // namespace vk::logexport
