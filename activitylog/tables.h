#pragma once
// The activity log program's constant texts: the menu's title and items and the two
// texts of each filter match mode.
#include <array>
#include <string_view>

namespace vk::activitylog {

inline constexpr int kMenuNumbers = 7;  // numbers 1 to 7 are shown; items 1 to 5 named
inline constexpr std::string_view kMenuTitle = "ACTIVITY LOG MAINTENANCE/REPORTS";
inline constexpr std::array<std::string_view, 5> kMenuItems = {
    "Filter Definition ......", "Maintenance", "Reports - Usage", "Reports - Usage/Billing",
    "Billing Rate Table"};

// The match mode's long text on the menu (beside item 1) and its short text on the
// filter screen and in report headings.
inline constexpr std::string_view kMatchingWordLong =
    " Matching Word (Account, Project, User, Etc. ) ";
inline constexpr std::string_view kMatchingCharactersLong =
    " Matching Character(s) and Position(s)         ";
inline constexpr std::string_view kMatchingWordShort = "MW ";
inline constexpr std::string_view kMatchingCharactersShort = "MCP";

// The phrases of the message texts (each shown centred in 52 characters), by number.
enum Message {
    kMsgMessageLine = 0,
    kMsgSetPrinter = 1,
    kMsgPrinterOnline = 2,
    kMsgInterrupted = 3,
    kMsgProcessingDetail = 4,
    kMsgSorting = 5,
    kMsgGeneratingSummary = 6,
    kMsgDeleting = 7,
    kMsgAreYouSure = 8,
    kMsgSelectionError = 9,
    kMsgMissingLog = 10,
    kMsgSavingRates = 11,
    kMsgGeneratingPrint = 12,
    // A run refused because another program's run, or a program writing the log, holds it.
    kMsgLogInUse = 13,
};
inline constexpr std::array<std::string_view, 14> kMessagePhrases = {
    "Message Line",
    "Set Printer Top of Form",
    "Select or Turn Printer Online",
    "Processing Interrupted",
    "Processing Detail Records",
    "Sorting Detail Records",
    "Generating Summary Report",
    "Deleting Selected Records",
    "Are You Sure (Y or N) ?",
    "Report Selection Error",
    "Missing Activity Log Error",
    "Saving Billing Rate Table",
    "Generating Print Lines",
    "Activity Log in Use by Another Program",
};

// The filter screen's titles by menu choice (2 to 4), each 36 characters.
inline constexpr std::array<std::string_view, 3> kFilterTitles = {
    "      ACTIVITY LOG MAINTENANCE      ", "    ACTIVITY LOG REPORTS - USAGE    ",
    "ACTIVITY LOG REPORTS - USAGE/BILLING"};

// The labels of filter fields 1 to 9; field 4 has one for maintenance and one for reports.
inline constexpr std::array<std::string_view, 10> kFilterLabels = {
    "",
    "Delete or Summarize (D or S)",
    "Activity from MM-DD-YY",
    "         thru MM-DD-YY",
    "Record Deletion Report (Y or N)",
    "Name Summary Report (Y or N)",
    "Identification Summary Report (Y or N)",
    "Identification Selection Filter (ISF)",
    "Report Sort Name",
    "Sort Start Column (1 - 14)"};
inline constexpr std::string_view kDetailReportLabel = "Detail Report (Y or N)";

// Printed when a run ends before its reports are complete.
inline constexpr std::string_view kInterruptionLine =
    "   XXXXXXXXXXXXXXXXXXXXXXX  Processing Interrupted";

}  // namespace vk::activitylog
