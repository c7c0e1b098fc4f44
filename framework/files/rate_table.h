#pragma once
// The billing rate table VK5-S005: up to 100 rows of 33 characters, each tying a rate per
// hour to an activity code, the wildcard code "**" or an identification filter.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/files/exact_numbers.h"
#include "platform/dos_fs.h"

namespace vk {

inline constexpr std::string_view kRateTableFile = "VK5-S005";
inline constexpr int kRateRows = 100;
inline constexpr std::size_t kRateRowWidth = 33;

struct RateTable {
    std::array<std::string, kRateRows> rows;  // rows[0] is row 1
    int count = 0;                            // used rows, as loaded or as saved
};

// A row made of its three fields: code (2), filter (14), rate (9), with the blanks and
// the vertical box lines (character 179) between them.
std::string rate_row(std::string_view code, std::string_view filter, std::string_view rate);
// The free slot: the row layout with blanks in all three fields.
const std::string& blank_rate_row();
std::string row_code(const std::string& row);    // characters 2-3
std::string row_filter(const std::string& row);  // characters 7-20
std::string row_rate(const std::string& row);    // characters 24-32
// The thousandths a rate text shows, the decimals past the third cut off: "   12.500" is
// 12500, "7" is 7000, "1.2345" is 1234 and "ABC" is 0 (as decimal_text_value reads it).
Thousandths rate_value(std::string_view text);
// A row that holds nothing: code, filter and rate all blank, whatever stands between
// them (the blank row, or the empty line of a hand-edited file).
bool is_free_rate_row(const std::string& row);

// A VK5-S005 of more used rows than the table holds (only a hand edit makes one).
struct RateTableTooLong : std::runtime_error {
    RateTableTooLong();
};

// Creates VK5-S005 empty when it is missing, then reads its rows in order. A file of at
// most 100 rows is held as it stands, its free rows in their places; a longer one is held
// without its free rows. A file of more than 100 used rows, whose save would have to drop
// one, throws RateTableTooLong and is left as it is; one far larger than the table's rows
// take throws DosError "Invalid data" before anything of it is read, and is left as it is
// too. Throws DosError.
RateTable load_rate_table(DosFs& disk);
// Writes every row that is not blank, in order, then compacts the table in memory and
// sets the count. The file is replaced whole. Throws DosError.
void save_rate_table(DosFs& disk, RateTable& table);

}  // namespace vk
