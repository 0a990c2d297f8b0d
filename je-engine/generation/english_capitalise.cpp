/*
 * Sets the capitals of one inflected word form in place. english_capitalise chooses the rule: in a
 * title the title setting decides alone, elsewhere the sentence start and then the "(up all)"
 * mark. title_case_word decides by position first and by part of speech second, and hands the form
 * to capitalise_words, which treats each blank-separated word in it.
 */
#include "je-engine/generation/english_capitalise.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Keep the list in byte order and the size exact: a size too large leaves empty strings at the
// end, and these fail the assertion below as well.
constexpr std::array<std::string_view, 46> kSmallWords = {
    "a",       "about",  "above", "across",  "after",  "along",  "among",   "an",
    "and",     "around", "as",    "at",      "before", "behind", "beneath", "beside",
    "between", "but",    "by",    "for",     "from",   "if",     "in",      "into",
    "it",      "nor",    "of",    "on",      "onto",   "or",     "over",    "since",
    "that",    "the",    "this",  "through", "till",   "to",     "toward",  "towards",
    "under",   "until",  "vir",   "with",    "within", "without"};
static_assert(std::is_sorted(kSmallWords.begin(), kSmallWords.end()),
              "the small words are searched by binary search");

// prop_match reports a match as 0.
bool Has(PropArea& area, std::int16_t cell, const char* name, const char* value) {
    return prop_match(area, cell, name, value) == 0;
}

void CapitaliseFirst(std::string& text, std::size_t at = 0) {
    if (at < text.size() && text[at] >= 'a' && text[at] <= 'z') text[at] -= 'a' - 'A';
}

void AllCapitals(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
}

}  // namespace

bool title_small_word(std::string_view word) {
    return std::binary_search(kSmallWords.begin(), kSmallWords.end(), word);
}

void capitalise_words(std::string& text, int forced) {
    // Collected first so that the last word is known below; the offsets stay valid because
    // capitalising never changes the length.
    std::vector<std::pair<std::size_t, std::size_t>> words;  // start, length
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        words.emplace_back(at, end - at);
        at = end;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool force = (forced == 1 && i == 0) || (forced == 0 && i + 1 == words.size());
        if (force ||
            !title_small_word(std::string_view(text).substr(words[i].first, words[i].second)))
            CapitaliseFirst(text, words[i].first);
    }
}

void capitalise_content_words(std::string& text) { capitalise_words(text, -1); }

void title_case_word(PropArea& area, std::int16_t cell, const SentencePlace& place,
                     const std::string& pos, const std::string& base, std::string& form) {
    // The position tests come before those on part of speech, so that even a preposition or a form
    // of be gets its capital at either end of the title.
    if (Has(area, cell, "up", "top")) {
        capitalise_words(form, 1);
        return;
    }
    const bool determiner = pos.starts_with("det");
    const int i = place.position;
    const int last = place.lastPosition;
    // With lastPosition 9 this takes position 8, or 9 for a determiner; the next test does the
    // same one place earlier when a "pnc" word follows.
    if ((i == last - 1 && !determiner) || (i == last && determiner)) {
        capitalise_words(form, 0);
        return;
    }
    if (((i == last - 2 && !determiner) || (i == last - 1 && determiner)) &&
        place.nextPos == "pnc") {
        capitalise_words(form, 0);
        return;
    }
    // Prepositions stay as they are, except participle-like ones: regarding and based on go
    // through to the last line, of does not.
    if (pos.starts_with("pre") && !form.ends_with("ing") && form.find("ed ") == std::string::npos)
        return;
    if (pos.starts_with("cj") || pos.starts_with("conj") || pos.starts_with("w")) return;
    if (base != "be") capitalise_content_words(form);
}

int english_capitalise(PropArea& area, std::int16_t cell, const CapitalisationSettings& settings,
                       const SentencePlace& place, const std::string& pos, const std::string& base,
                       std::string& form) {
    if (pos == "nmnt") return 1;
    if (place.title) {
        if (settings.titleCap == "all") {
            AllCapitals(form);
        } else if (settings.titleCap == "top") {
            if (Has(area, cell, "up", "top")) CapitaliseFirst(form);
        } else {
            title_case_word(area, cell, place, pos, base, form);
        }
        return 1;
    }
    // Words marked as Latin in the source keep their case unless they are numbers, determiners or
    // "ad" words; those kept can still reach the "(up all)" test.
    if (Has(area, cell, "up", "top") && settings.sentenceCap == "top") {
        const bool latin = Has(area, cell, "swfrm", "alpnum") || Has(area, cell, "swfrm", "alp");
        if (!latin || pos == "dig" || pos == "digc" || pos.starts_with("det") ||
            pos.starts_with("ad")) {
            CapitaliseFirst(form);
            return 1;
        }
    }
    if (Has(area, cell, "up", "all")) AllCapitals(form);
    return 1;
}
