/*
 * Holds the message phrases and the titles, and has message_text turn a phrase into the stored
 * message form.
 */
#include "utilities/tables.h"

#include "framework/screen.h"

namespace vk::utilities {

const std::array<std::string_view, 17> kMessagePhrases = {
    "Message Line",
    "DRIVE:PATH\\FILENAME.EXT Error",
    "Generating Print Lines",
    "Loading Batch File",
    "Saving Batch File",
    "Deleting Batch File",
    "Generating Batch File",
    "Overwrite Existing File (Y or N) ?",
    "Activity Definition Error",
    "DRIVE:PATH Error",
    "Saving VANTORIK Setup",
    "Check System Password",
    "Depress Any Key to Clear Main Menu",
    "Stand By",
    "Maintenance Disabled",
    "Activity Password is System Password",
    "Sub Menu Selection Error",
};

// An n above 16 makes at throw std::out_of_range; a negative n does too, as the cast turns it into
// a huge index.
std::string message(int n) {
    return message_text(kMessagePhrases.at(static_cast<std::size_t>(n)));
}

// The padding spaces are part of each title's width. Item 8 is kTitles[7], which run_utilities
// passes to chain_to.
const std::array<std::string_view, 8> kTitles = {
    "       CONFIGURATION       ", "            Loading Options Module             ",
    "ENABLE PASSWORD MAINTENANCE", "    ACTIVITY DEFINITION    ",
    "   BATCH FILE MAINTENANCE  ", "Loading Activity Log Maintenance/Reports Module",
    "     MAIN/SUB MENU LIST    ", "              Loading Main Module              ",
};

}  // namespace vk::utilities
