/*
 * Turns a part-of-speech number into its English name by using the number as an index into a fixed
 * table, and folds every number without an entry of its own into the first name.
 */
#include "je-server/engine/high_level_pos_names.h"

#include <array>

#include "platform/win32/codepage.h"

std::string HighLevelPOSName(int code) {
    static constexpr std::array<const char16_t*, 15> kNames = {u"MiscOther",
                                                               u"Noun",
                                                               u"ProperNoun",
                                                               u"SahenNoun",
                                                               u"Verb",
                                                               u"Adjective",
                                                               u"Nominal Adjective",
                                                               u"Adverb",
                                                               u"Conjunction",
                                                               u"Determiner",
                                                               u"Article",
                                                               u"Prefix",
                                                               u"Suffix",
                                                               u"Counting Suffix",
                                                               u"Function"};
    // The table has 15 entries, so 14 gives "Function" while 15 and -1 both fall back to entry 0.
    // The lower bound is tested first, so a negative code never becomes an index.
    const char16_t* name = code >= 1 && code < int(kNames.size()) ? kNames[code] : kNames[0];
    return WideToAnsi(name);
}
