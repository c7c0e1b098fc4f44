#pragma once
// The two windows the activity definition form puts over itself: the main menu preview
// with all 24 main activities, and the sub menu view of the selected main activity, in
// which a sub activity is picked with a marker and moved up or down. Both save the whole
// screen first and give it back when they close; blanking waits while one is open.
#include "utilities/forms/definition_form.h"

namespace vk::utilities {

void open_main_preview(DefinitionForm& df);
void close_main_preview(DefinitionForm& df);

// Opens the view of an activity A to V with a sub menu; otherwise shows "Sub Menu
// Selection Error" blinking and returns false (the key is refused).
bool open_sub_view(DefinitionForm& df);
// Closes the view and gives the digit of the marked sub activity, which the form then
// takes as typed into the sub code field.
char close_sub_view(DefinitionForm& df);
// PgDn (+1) and PgUp (-1): the marker moves, 8 wrapping to 1 and 1 to 8.
void move_marker(DefinitionForm& df, int by);
enum class SubActivityMove {
    kDone,
    kRefused,  // at the edge, or while a move is in progress: the caller sounds the prompt tone
    kUndone,   // the files could not follow: the entries are back, the error tone sounded
};
// Ctrl+PgDn (+1) and Ctrl+PgUp (-1): the marked sub activity changes places with its
// neighbour, with its password and its batch file, and the files on disk follow at once.
SubActivityMove move_sub_activity(DefinitionForm& df, int by);

}  // namespace vk::utilities
