/*
 * Answers whether a word is in a fixed table of frequent English words by lowering a copy of it
 * and searching the table by halves. The search relies on the table being sorted by UTF-16 code
 * unit and written in lower case, so a new word must go in at its sorted place: out of order, it
 * could be missed or hide its neighbours. The table is built at compile time and not changed
 * afterwards, so calls share no mutable state.
 */
#include "engine-server/pipeline/common_english_words.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Sorted, lower case.
constexpr std::array kCommonWords = std::to_array<std::u16string_view>({
    u"a",          u"about",       u"above",      u"across",       u"after",
    u"afterwards", u"again",       u"against",    u"all",          u"almost",
    u"along",      u"already",     u"also",       u"although",     u"always",
    u"am",         u"among",       u"an",         u"and",          u"another",
    u"any",        u"anyone",      u"anything",   u"are",          u"around",
    u"as",         u"at",          u"be",         u"because",      u"been",
    u"before",     u"being",       u"below",      u"besides",      u"between",
    u"both",       u"but",         u"by",         u"can",          u"could",
    u"did",        u"do",          u"does",       u"doing",        u"done",
    u"down",       u"during",      u"each",       u"either",       u"else",
    u"even",       u"ever",        u"every",      u"everyone",     u"everything",
    u"few",        u"finally",     u"first",      u"for",          u"from",
    u"further",    u"furthermore", u"had",        u"has",          u"have",
    u"having",     u"he",          u"her",        u"here",         u"hers",
    u"herself",    u"him",         u"himself",    u"his",          u"how",
    u"however",    u"i",           u"if",         u"in",           u"indeed",
    u"instead",    u"into",        u"is",         u"it",           u"its",
    u"itself",     u"just",        u"last",       u"later",        u"less",
    u"let",        u"like",        u"many",       u"may",          u"maybe",
    u"me",         u"meanwhile",   u"might",      u"mine",         u"more",
    u"moreover",   u"most",        u"much",       u"must",         u"my",
    u"myself",     u"neither",     u"never",      u"nevertheless", u"next",
    u"no",         u"nobody",      u"none",       u"nor",          u"not",
    u"nothing",    u"now",         u"of",         u"off",          u"often",
    u"on",         u"once",        u"one",        u"only",         u"onto",
    u"or",         u"other",       u"others",     u"otherwise",    u"our",
    u"ours",       u"ourselves",   u"out",        u"over",         u"perhaps",
    u"please",     u"rather",      u"second",     u"several",      u"shall",
    u"she",        u"should",      u"since",      u"so",           u"some",
    u"someone",    u"something",   u"sometimes",  u"soon",         u"still",
    u"such",       u"than",        u"that",       u"the",          u"their",
    u"theirs",     u"them",        u"themselves", u"then",         u"there",
    u"therefore",  u"these",       u"they",       u"this",         u"those",
    u"though",     u"through",     u"thus",       u"to",           u"today",
    u"together",   u"too",         u"toward",     u"towards",      u"under",
    u"unless",     u"until",       u"up",         u"upon",         u"us",
    u"very",       u"was",         u"we",         u"well",         u"were",
    u"what",       u"whatever",    u"when",       u"whenever",     u"where",
    u"whereas",    u"whether",     u"which",      u"while",        u"who",
    u"whoever",    u"whom",        u"whose",      u"why",          u"will",
    u"with",       u"within",      u"without",    u"would",        u"yes",
    u"yet",        u"you",         u"your",       u"yours",        u"yourself",
    u"yourselves",
});

}  // namespace

// Matches whole words only: The and THE both find the, while an inflected form that is not listed
// gives false. An empty word is in no entry and gives false too. Punctuation is not stripped, so a
// word passed with its period attached is not found.
bool IsCommonEnglishWord(std::u16string_view word) {
    // The view cannot be written through, so the lowering works on a copy.
    std::u16string lower(word);
    // Adding 0x20 takes an ASCII capital to its small letter: A is 0x41 and a is 0x61. Accented
    // and full-width letters pass unchanged and so match nothing, as the table holds ASCII letters
    // only.
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
    return std::binary_search(kCommonWords.begin(), kCommonWords.end(), std::u16string_view(lower));
}
