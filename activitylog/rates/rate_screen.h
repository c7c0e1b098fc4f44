#pragma once
// The rate table editor's screen: title with the page number, column heads, key legend,
// the rules box, the 20 rows of a page and the message area.
#include <string_view>

#include "activitylog/state.h"

namespace vk::activitylog {

inline constexpr int kRatesPerPage = 20;
inline constexpr int kRatePages = kRateRows / kRatesPerPage;
inline constexpr int kFirstRateScreenRow = 5;

// The screen row (5 to 24) and page (1 to 5) of a table row (1 to 100).
int rate_screen_row(int table_row);
int rate_page(int table_row);

// The whole screen, showing the given page.
void draw_rate_screen(ActivityLogState& st, int page);
// The page number at row 1, column 78, and the page's 20 rows with their numbers.
void draw_rate_page(ActivityLogState& st, int page);
// One row of the table where it stands on the screen.
void draw_rate_row(ActivityLogState& st, int table_row);

// Characters 7 to 46 of a 52-character message at row 3, column 40.
void show_rate_message(ActivityLogState& st, std::string_view text52, bool blink);
// The End of Table text, blinking.
void show_end_of_table(ActivityLogState& st);

}  // namespace vk::activitylog
