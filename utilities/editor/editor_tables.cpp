/*
 * Holds the editor's key legend and its two help pages as constant views of string literals, so
 * nothing is copied or freed. The header's extern declarations give these constants external
 * linkage, so the include must stay. Entry r of a help page belongs to screen row 3 + r. The array
 * type limits a page to 22 entries but checks no text length, and entries left off the end would
 * become empty optionals, which count as rows not written. The second page relies on the first
 * having been drawn before it.
 */
#include "utilities/editor/editor_tables.h"

namespace vk::utilities {

// Key and meaning follow each other without a gap, so the blanks inside the strings do all the
// spacing. The two items take 17 and 19 characters and fill columns 5 to 40. The message area
// begins at column 41 of this same row, so a longer text here would run into it.
const std::array<LegendItem, 2> kLegendRow21 = {
    {{"F02", " File Load    "}, {"ALT H", " Help         "}}};
// The first two items have the same widths as in row 21, which puts the third at column 41; its 6
// + 15 characters put the fourth at column 62. A hex escape takes in every hex digit that follows
// it, so the arrow codes need a blank, another escape or the end of the string after them, never a
// digit or a letter from A to F.
const std::array<LegendItem, 4> kLegendRow23 = {{{"F03", " File Save    "},
                                                 {"ALT I", " Line Insert  "},
                                                 {"^PG \x18\x19", " Line Move \x18\x19  "},
                                                 {"ALT P", " File Print"}}};
// Padded to match row 23, so its items also start at columns 5, 22, 41 and 62. The blank before
// "PG" stands where row 23 has "^", and the two after "ESC" make that key five characters wide
// like "ALT P", which keeps the meanings aligned as well.
const std::array<LegendItem, 4> kLegendRow25 = {{{"F04", " File Delete  "},
                                                 {"ALT D", " Line Delete  "},
                                                 {" PG \x18\x19", " Page \x18\x19       "},
                                                 {"ESC  ", " Exit"}}};

// Every row of the first page is written, blank rows as 63 blanks.
const HelpPage kHelpPage1 = {
    "                                                               ",    // row 3
    "   Use the following example for applications that require a   ",    // row 4
    "   prompt message or multiple commands before running.         ",    // row 5
    "                                                               ",    // row 6
    "     ECHO OFF   Disables display of DOS commands.              ",    // row 7
    "     CLS        Clears the screen.                             ",    // row 8
    "     ECHO TEXT  Displays prompt TEXT message.                  ",    // row 9
    "     PAUSE      Suspends processing until keystroke.           ",    // row 10
    "                Displays STRIKE A KEY WHEN READY . . .         ",    // row 11
    "     D:         Changes to drive D:                            ",    // row 12
    "     CD\\DIR     Changes to Directory named \\DIR.               ",  // row 13
    "     PGM1       Runs program named PGM1 (device driver, etc.). ",    // row 14
    "     PGM2       Runs program named PGM2 (application program). ",    // row 15
    "                                                               ",    // row 16
    "     Syntax:    C:\\VANT\\MS.BAT    C: = VANTORIK Drive          ",  // row 17
    "                               \\VANT = VANTORIK Path           ",   // row 18
    "                                   M = Main Menu Activity Code ",    // row 19
    "                                   S = Sub Menu Activity Code  ",    // row 20
    "                                                               ",    // row 21
    "          Depress Page Down Key to view other command          ",    // row 22
    "          information or Escape Key/ALT H Key to exit.         ",    // row 23
    "                                                               ",    // row 24
};

// The second page leaves rows 3, 21 and 24 as the first page left them.
const HelpPage kHelpPage2 = {
    std::nullopt,                                                       // row 3: not written
    " Command:  CALL FILE    Executes BATCH FILE within Batch File. ",  // row 4
    "                                                               ",  // row 5
    "           CLS          Clears the screen.                     ",  // row 6
    "                                                               ",  // row 7
    "           ECHO ON      Enables display of DOS commands.       ",  // row 8
    "           ECHO OFF     Disables display of DOS commands.      ",  // row 9
    "           ECHO TEXT    Displays TEXT message.                 ",  // row 10
    "                                                               ",  // row 11
    "           PAUSE        Suspends processing until keystroke.   ",  // row 12
    "                        Displays STRIKE A KEY WHEN READY . . . ",  // row 13
    "                                                               ",  // row 14
    "           PAUSE TEXT   Pauses and displays TEXT message.      ",  // row 15
    "                                                               ",  // row 16
    "           PROMPT $P$G  Sets DOS Prompt to display current or  ",  // row 17
    "                        default DRIVE:PATH>                    ",  // row 18
    "                                                               ",  // row 19
    "                                                               ",  // row 20
    std::nullopt,                                                       // row 21: not written
    "           Depress Page Up Key to view prior command           ",  // row 22
    "           information or Escape Key/ALT H Key to exit.        ",  // row 23
    std::nullopt,                                                       // row 24: not written
};

}  // namespace vk::utilities
