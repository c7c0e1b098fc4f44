/*
 * Turns the identification filter field into a word and a count, then tests log lines against
 * them. make_id_filter prepares both to suit the match mode; id_filter_matches cuts the
 * identification out of a line, settles wildcards and blank identifications, and leaves the rest
 * to id_matches_word. Neither test looks at the active flag, so that check belongs to the caller.
 */
#include "activitylog/id_filter.h"

#include <algorithm>

#include "framework/files/log_line.h"
#include "framework/text.h"

namespace vk::activitylog {

IdFilter make_id_filter(std::string_view identification_option, std::string_view field,
                        MatchMode mode) {
    IdFilter f;
    f.mode = mode;
    f.active = (identification_option == "1" || identification_option == "2") && !is_blank(field);
    if (mode == MatchMode::kMatchingWord) {
        f.word = trim(field);
        f.count = f.word.size();
    } else {
        // Blanks keep their places here, since position matters: "AB  C" is padded to 14
        // characters and gives a count of 3.
        f.word = std::string(field);
        f.word.resize(kIdentificationWidth, ' ');
        f.count = kIdentificationWidth -
                  static_cast<std::size_t>(std::count(f.word.begin(), f.word.end(), ' '));
    }
    return f;
}

bool id_filter_matches(const IdFilter& filter, std::string_view line) {
    // A normalised line holds its identification in its last 14 characters.
    const std::string id_of_short_line =
        line.size() < kLogLineWidth ? identification(line) : std::string();
    const std::string_view id =
        line.size() < kLogLineWidth
            ? std::string_view(id_of_short_line)
            : line.substr(kLogLineWidth - kIdentificationWidth, kIdentificationWidth);
    const bool end_line = is_end_line(line);
    const bool unidentified = is_blank(id);
    // End lines are kept out of both wildcards; one with an identification still gets the ordinary
    // comparison below.
    if (!end_line && !unidentified && filter.word == kIdentifiedWildcard) return true;
    if (!end_line && unidentified && filter.word == kNonIdentifiedWildcard) return true;
    // Without this, a blank filter, whose count is 0, would match a blank identification.
    if (unidentified) return false;

    return id_matches_word(filter, id);
}

bool id_matches_word(const IdFilter& filter, std::string_view id14) {
    const std::string id =
        std::string(id14.substr(0, kIdentificationWidth)) +
        std::string(kIdentificationWidth - std::min(id14.size(), kIdentificationWidth), ' ');
    if (filter.mode == MatchMode::kMatchingWord) {
        // The word must fit inside the identification from its starting position on.
        if (filter.count > kIdentificationWidth) return false;
        // A 3-character word is tried at p = 0 to 11, the last try covering positions 11 to 13.
        for (std::size_t p = 0; p + filter.count <= kIdentificationWidth; ++p) {
            if (id.compare(p, filter.count, filter.word) == 0) return true;
        }
        return false;
    }
    std::size_t same = 0;
    for (std::size_t p = 0; p < kIdentificationWidth; ++p) {
        // Blanks are passed over because count leaves them out too.
        if (id[p] != ' ' && id[p] == filter.word[p]) ++same;
    }
    return same == filter.count;
}

}  // namespace vk::activitylog
