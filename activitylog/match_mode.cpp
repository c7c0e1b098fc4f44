/*
 * Gives the two match modes their display texts and flips the mode held in the shared state.
 */
#include "activitylog/match_mode.h"

#include "activitylog/tables.h"

namespace vk::activitylog {

std::string_view long_text(MatchMode mode) {
    return mode == MatchMode::kMatchingWord ? kMatchingWordLong : kMatchingCharactersLong;
}

std::string_view short_text(MatchMode mode) {
    return mode == MatchMode::kMatchingWord ? kMatchingWordShort : kMatchingCharactersShort;
}

// Changes the state only; the menu has to print the long text again afterwards.
void switch_match_mode(ActivityLogState& st) {
    st.match_mode = st.match_mode == MatchMode::kMatchingWord ? MatchMode::kMatchingCharacters
                                                              : MatchMode::kMatchingWord;
}

}  // namespace vk::activitylog
