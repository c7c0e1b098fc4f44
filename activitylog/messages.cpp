/*
 * Writes the program's message line: table messages go through show_message, while the blanks and
 * the delete warning are printed straight to the same window position.
 */
#include "activitylog/messages.h"

#include "activitylog/tables.h"
#include "framework/screen.h"
#include "framework/text.h"

namespace vk::activitylog {

namespace {
constexpr int kRow = kLogMessageWindow.row, kCol = kLogMessageWindow.col,
              kCount = kLogMessageWindow.count;
}  // namespace

void show_log_message(ActivityLogState& st, int message) {
    show_message(st.rt, message_text(kMessagePhrases[static_cast<std::size_t>(message)]), kLogMessageWindow, true);
}

void clear_log_message(ActivityLogState& st) {
    st.rt.console.print_at(kRow, kCol, blanks(kCount), st.rt.colors.message_fg,
                           st.rt.colors.message_bg);
}

void show_delete_warning(ActivityLogState& st) {
    const ColorSet& c = st.rt.colors;
    st.rt.console.print_at(kRow, kCol, " WARNING:  Above Records Will Be Deleted ", c.message_fg,
                           c.message_bg);
    // Overprints the first 9 characters with 16 added to the foreground, which makes them blink;
    // it must follow the full text, which would otherwise cover it.
    st.rt.console.print_at(kRow, kCol, " WARNING:", c.message_fg + 16, c.message_bg);
}

}  // namespace vk::activitylog
