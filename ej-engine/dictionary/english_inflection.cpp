/*
 * Builds regular English forms by spelling rules alone, without a list of irregular words.
 * InflectText decides how much of the text is inflected and gives that part to InflectWord, which
 * trims trailing white space, looks at the last letters and adds a suffix or a leading word.
 * Endings are compared in lower case only.
 */
#include "ej-engine/dictionary/english_inflection.h"

namespace ej {

namespace {

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsVowel(char c) { return std::string_view("AEIOUYaeiouy").find(c) != std::string_view::npos; }

// Reads the second last character, so callers must first make sure the word has at least two.
bool EndsWithYAfterConsonant(const std::string& word) {
    return word.back() == 'y' && !IsVowel(word[word.size() - 2]);
}

}  // namespace

std::string InflectWord(std::string_view text, int code) {
    std::string word(text);
    while (!word.empty() && IsAsciiSpace(word.back())) word.pop_back();
    const bool long_enough = word.size() >= 2;
    auto endsWith = [&word](std::string_view ending) { return word.ends_with(ending); };
    switch (code) {
        case 3:
        case 6:
            if (long_enough && (endsWith("s") || endsWith("sh") || endsWith("ch") ||
                                endsWith("o") || endsWith("x") || endsWith("z"))) {
                return word + "es";
            }
            if (long_enough && EndsWithYAfterConsonant(word))
                return word.substr(0, word.size() - 1) + "ies";
            return word + "s";
        case 5:
        case 8:
            if (long_enough && endsWith("e")) return word + "d";
            if (long_enough && EndsWithYAfterConsonant(word))
                return word.substr(0, word.size() - 1) + "ied";
            return word + "ed";
        case 7:
            // A final e is dropped, as in make to making, but a double e stays: see becomes
            // seeing.
            if (long_enough && endsWith("e") && !endsWith("ee")) {
                return word.substr(0, word.size() - 1) + "ing";
            }
            return word + "ing";
        case 23:
            return "more " + word;
        case 24:
            return "most " + word;
        default:
            return word;
    }
}

std::string InflectText(std::string_view text, int code) {
    if (code < 4 || code > 18) return InflectWord(text, code);
    std::size_t space = 0;
    while (space < text.size() && !IsAsciiSpace(text[space])) ++space;
    // The rest still begins with its white space, so no separator is added: "carry out" with code
    // 5 is "carried" + " out".
    return InflectWord(text.substr(0, space), code) + std::string(text.substr(space));
}

}  // namespace ej
