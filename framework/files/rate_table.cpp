#include "framework/files/rate_table.h"

#include <optional>
#include <utility>
#include <vector>

#include "framework/files/item_reader.h"
#include "framework/text.h"

namespace vk {

std::string rate_row(std::string_view code, std::string_view filter, std::string_view rate) {
    return " " + fit(code, 2) + " \xB3 " + fit(filter, 14) + " \xB3 " + fit(rate, 9) + " ";
}

const std::string& blank_rate_row() {
    static const std::string blank = rate_row("", "", "");
    return blank;
}

std::string row_code(const std::string& row) {
    return fit(row, 33).substr(1, 2);
}
std::string row_filter(const std::string& row) {
    return fit(row, 33).substr(6, 14);
}
std::string row_rate(const std::string& row) {
    return fit(row, 33).substr(23, 9);
}

Thousandths rate_value(std::string_view text) {
    return decimal_text_value(text, 3, ExtraDigits::kCut);
}

bool is_free_rate_row(const std::string& row) {
    return is_blank(row_code(row)) && is_blank(row_filter(row)) && is_blank(row_rate(row));
}

RateTableTooLong::RateTableTooLong()
    : std::runtime_error("More than " + std::to_string(kRateRows) + " rates in " +
                         std::string(kRateTableFile)) {}

namespace {
// The table's hundred rows of 33 characters in quotes take some 3.7 KB; with room for
// blank lines after them, a file many times that size is no rate table and is not read.
constexpr std::size_t kMostRateTableBytes = std::size_t{64} << 10;

// The next row, or nothing at the end of the file; blanks after the last row end the
// table as the end of the file would.
std::optional<std::string> next_row(ItemReader& reader) {
    if (reader.at_end()) return std::nullopt;
    try {
        return fit(reader.next_item().text, static_cast<int>(kRateRowWidth));
    } catch (const DosError& e) {
        if (e.code() != DosErrorCode::kInputPastEnd) throw;
        return std::nullopt;
    }
}
}  // namespace

RateTable load_rate_table(DosFs& disk) {
    // The rates are the owner's business: no one else reads the table.
    disk.touch_file(kRateTableFile, FileAccess::kOwnerOnly);
    auto text = disk.read_file_within(kRateTableFile, kMostRateTableBytes);
    if (!text) throw DosError(DosErrorCode::kInvalidData, std::string(kRateTableFile));
    ItemReader reader(std::move(*text), std::string(kRateTableFile));
    // The rows stand as the file has them while they fit. Past 100 rows the free ones are
    // left out, since they hold nothing to lose; only a row that holds something and
    // finds no place, a used row beyond the hundredth, refuses the file.
    std::vector<std::string> rows;
    int used = 0;
    bool free_rows_left_out = false;
    while (auto row = next_row(reader)) {
        const bool free = is_free_rate_row(*row);
        if (!free && ++used > kRateRows) throw RateTableTooLong();
        if (free && free_rows_left_out) continue;
        rows.push_back(*row);
        if (!free_rows_left_out && rows.size() > kRateRows) {
            free_rows_left_out = true;
            std::erase_if(rows, [](const std::string& r) { return is_free_rate_row(r); });
        }
    }
    RateTable table;
    table.count = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i] = i < rows.size() ? std::move(rows[i]) : blank_rate_row();
    }
    return table;
}

void save_rate_table(DosFs& disk, RateTable& table) {
    std::string text;
    RateTable compacted;
    for (const std::string& row : table.rows) {
        const std::string r = fit(row, static_cast<int>(kRateRowWidth));
        if (r == blank_rate_row()) continue;
        text += "\"" + r + "\"\r\n";
        compacted.rows[static_cast<std::size_t>(compacted.count++)] = r;
    }
    disk.rewrite_file(kRateTableFile, text, FileAccess::kOwnerOnly);
    for (auto i = static_cast<std::size_t>(compacted.count); i < compacted.rows.size(); ++i) {
        compacted.rows[i] = blank_rate_row();
    }
    table = compacted;
}

}  // namespace vk
