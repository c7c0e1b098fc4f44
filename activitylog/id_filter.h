#pragma once
// The identification filter of a run: which lines the scan takes by their identification.
#include <string>
#include <string_view>

namespace vk::activitylog {

// How the filter word is looked for in an identification: as a word anywhere in it, or
// as characters each at its position.
enum class MatchMode { kMatchingWord, kMatchingCharacters };

// Filter words that stand for every identified line and for every line without one.
inline constexpr std::string_view kIdentifiedWildcard = "**************";
inline constexpr std::string_view kNonIdentifiedWildcard = "XXXXXXXXXXXXXX";

struct IdFilter {
    bool active = false;
    MatchMode mode = MatchMode::kMatchingWord;
    // Matching word: the filter field without surrounding blanks. Matching characters and
    // positions: the field as it stands, 14 characters.
    std::string word;
    // Matching word: the word's length. Matching characters: its non-blank characters.
    std::size_t count = 0;
};

// The filter from the identification option (option 9) and the 14-character filter
// field: active when the option is "1" or "2" and the field is not all blanks.
IdFilter make_id_filter(std::string_view identification_option, std::string_view field,
                        MatchMode mode);

// The filter test of a normalised line, made only while the filter is active; a match
// sets the scan's match flag, no match leaves it as it was.
bool id_filter_matches(const IdFilter& filter, std::string_view line);

// The test of the match mode alone on a 14-character identification (or a rate row's
// filter standing in its place): the word occurs in it (matching word), or every
// non-blank character of the filter stands at its position (matching characters).
bool id_matches_word(const IdFilter& filter, std::string_view id14);

}  // namespace vk::activitylog
