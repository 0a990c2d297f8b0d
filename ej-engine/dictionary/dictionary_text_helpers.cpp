/*
 * Cuts, trims and joins narrow text and tests words against a fixed English list, with ASCII rules
 * that do not depend on the locale. A property list is cut at its separator, then each piece at
 * its first '=', into a sorted map that can be written back as text. Both case-blind comparisons
 * end in one prefix loop, which the word test also relies on; wide words are converted to narrow
 * ones before that test. No state is kept between calls.
 */
#include "ej-engine/dictionary/dictionary_text_helpers.h"

#include <algorithm>
#include <array>

#include "platform/win32/codepage.h"

namespace ej {

namespace {

// The range '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage return.
// Bytes from 0x80 never match, whether char is signed or not.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Contractions appear without their ending, as "don" or "didn", so "don't" as a whole does not
// match. The size must equal the number of words: a larger one would leave empty views at the end,
// and the empty text would then count as a common word.
constexpr std::array<std::string_view, 277> kCommonWords = {
    "the",      "of",        "to",       "a",         "and",       "in",        "that",
    "for",      "is",        "on",       "it",        "was",       "he",        "by",
    "with",     "as",        "at",       "from",      "be",        "have",      "an",
    "but",      "are",       "has",      "his",       "they",      "will",      "its",
    "were",     "new",       "would",    "who",       "not",       "about",     "this",
    "had",      "or",        "i",        "their",     "we",        "which",     "been",
    "more",     "mr",        "one",      "other",     "than",      "up",        "also",
    "two",      "after",     "some",     "last",      "when",      "there",     "people",
    "all",      "if",        "no",       "out",       "first",     "she",       "because",
    "can",      "could",     "over",     "into",      "only",      "you",       "most",
    "her",      "may",       "what",     "three",     "many",      "so",        "any",
    "now",      "such",      "before",   "since",     "under",     "week",      "say",
    "against",  "down",      "made",     "during",    "do",        "those",     "while",
    "just",     "make",      "much",     "even",      "like",      "old",       "through",
    "our",      "off",       "former",   "still",     "get",       "where",     "between",
    "long",     "told",      "don",      "being",     "today",     "should",    "high",
    "another",  "back",      "then",     "next",      "four",      "five",      "these",
    "how",      "take",      "did",      "work",      "part",      "both",      "very",
    "several",  "among",     "each",     "think",     "until",     "use",       "however",
    "my",       "go",        "help",     "second",    "big",       "whether",   "didn",
    "six",      "yesterday", "early",    "here",      "good",      "without",   "too",
    "later",    "might",     "see",      "less",      "right",     "few",       "little",
    "number",   "must",      "know",     "put",       "far",       "half",      "come",
    "around",   "never",     "give",     "show",      "large",     "move",      "although",
    "doesn",    "once",      "near",     "run",       "mrs",       "every",     "seven",
    "away",     "whose",     "ms",       "enough",    "though",    "within",    "does",
    "isn",      "again",     "yet",      "despite",   "your",      "great",     "along",
    "find",     "often",     "eight",    "almost",    "certain",   "something", "call",
    "toward",   "really",    "start",    "wasn",      "ever",      "wouldn",    "nine",
    "why",      "soon",      "am",       "leave",     "let",       "nothing",   "instead",
    "couldn",   "behind",    "across",   "always",    "begin",     "try",       "anything",
    "turn",     "either",    "aren",     "together",  "bad",       "hasn",      "bring",
    "sure",     "tell",      "below",    "weren",     "haven",     "perhaps",   "sometimes",
    "someone",  "anyone",    "ask",      "miss",      "thus",      "beyond",    "nor",
    "write",    "everyone",  "neither",  "upon",      "finally",   "whom",      "quite",
    "none",     "except",    "hadn",     "maybe",     "everybody", "mine",      "nobody",
    "tomorrow", "yes",       "shouldn",  "therefore", "anybody",   "somebody",  "suddenly",
    "ten",      "anywhere",  "shall",    "somewhere", "beneath",   "nowhere",   "towards",
    "ours",     "theirs",    "ain",      "yours",     "hers",      "needn",     "someplace",
    "anyhow",   "mustn",     "anyplace", "oughtn"};

}  // namespace

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // For "a,,b" cut at ',', start goes 0, 2, 3, 5: "a" is kept, the empty piece at 2 is skipped,
    // "b" is kept, and 5 is past the size of 4, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        // Without this, end + 1 would wrap from npos to 0 and the loop would start over without
        // end.
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Only the view shrinks while trimming, so the text is copied once; a text of nothing but white
// space becomes empty.
std::string TrimText(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::map<std::string, std::string> ParsePropertyList(std::string_view text, char separator) {
    std::map<std::string, std::string> properties;
    for (const std::string& piece : SplitText(text, separator)) {
        const std::size_t equals = piece.find('=');
        // With no '=' in the piece, equals is npos and substr takes the whole piece as the key.
        // Only the first '=' divides, so "a=b=c" gives key "a" and value "b=c".
        const std::string key = TrimText(std::string_view(piece).substr(0, equals));
        std::string value;
        // The test is needed because npos + 1 wraps to 0, which would make a bare key its own
        // value.
        if (equals != std::string::npos)
            value = TrimText(std::string_view(piece).substr(equals + 1));
        // emplace leaves an existing key untouched; assigning through [] would let the last value
        // win instead.
        properties.emplace(key, value);
    }
    return properties;
}

// Pieces come out in the map's key order, not in the order of the text they were parsed from, and
// a key with an empty value still gets its '='.
std::string FormatPropertyList(const std::map<std::string, std::string>& properties,
                               char separator) {
    std::string text;
    for (const auto& [key, value] : properties) {
        // An empty text marks the first pair reliably, since each pair adds at least the '='.
        if (!text.empty()) text += separator;
        text += key + '=' + value;
    }
    return text;
}

// Once the sizes agree, a prefix of that size covers both texts whole.
bool EqualAsciiNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && EqualPrefixNoCase(a, b, a.size());
}

bool EqualPrefixNoCase(std::string_view a, std::string_view b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const bool endA = i >= a.size(), endB = i >= b.size();
        // Stands before the indexing below, so n may exceed either size. With n = 5, "ab" and "AB"
        // both end at i = 2 and agree, while "ab" and "abc" differ there.
        if (endA || endB) return endA && endB;
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

// A linear search for the whole text: nothing is trimmed, so a word with a space around it does
// not match.
bool IsCommonWord(std::string_view text) {
    return std::any_of(kCommonWords.begin(), kCommonWords.end(),
                       [text](std::string_view word) { return EqualAsciiNoCase(text, word); });
}

bool IsCommonWordWide(std::u16string_view text) {
    std::string narrow;
    try {
        // Strict makes the conversion throw on text it cannot convert, which is what leads to the
        // ANSI conversion below. An exception from that second conversion goes on to the caller.
        narrow = WideToMultiByte(kShiftJISCodePage, text, InvalidText::Strict);
    } catch (const TextConversionError&) {
        narrow = WideToAnsi(text);
    }
    return IsCommonWord(narrow);
}

std::set<std::u16string> MakeWideStringSet(const char16_t* const* strings) {
    std::set<std::u16string> set;
    // A null array gives an empty set. Otherwise the array must end in a null pointer, the only
    // thing that stops the loop; the strings are copied into the set.
    for (; strings && *strings; ++strings) set.emplace(*strings);
    return set;
}

}  // namespace ej
