/*
 * Pairs a katakana run with full-width letters beside it, one of the two in parentheses, and
 * records the pairing on the lattice when katakana_english_match accepts them.
 * estimate_katakana_words adds a word for the parenthesised letters, while
 * estimate_katakana_compounds first looks for a word already covering the letters and calls
 * AddLettersWord only when there is none. The sentence is only read; results go into the lattice
 * and its properties, and both scans stop with -1 when no word can be appended.
 */
#include "je-engine/morphology/katakana_estimation.h"

#include <cctype>
#include <cstring>

#include "je-engine/auxdic/transliteration.h"
#include "je-engine/lookup/fullwidth_ascii.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::uint16_t kOpenParen = 0xA1CA;   // （
constexpr std::uint16_t kCloseParen = 0xA1CB;  // ）
constexpr std::uint16_t kSpace = 0xA1A1;       // 　
constexpr std::uint16_t kLongVowel = 0xA1BC;   // ー
constexpr std::uint16_t kMiddleDot = 0xA1A6;   // ・

bool InKatakanaRun(std::uint16_t ch) {
    // The long vowel mark and the middle dot lie in row 0xA1, outside the katakana row 0xA5, so
    // they are tested by name; otherwise コンピュータ would break at its ー.
    return (ch >> 8) == 0xA5 || ch == kLongVowel || ch == kMiddleDot;
}

bool IsLetter(std::uint16_t ch) {
    // Two ranges of 26 codes, capitals and small letters; full-width digits share the high byte
    // 0xA3 but fall outside both.
    return (ch >= 0xA3C1 && ch <= 0xA3DA) || (ch >= 0xA3E1 && ch <= 0xA3FA);
}

}  // namespace

int KatakanaEstimation::AddLettersWord(int first, int last, const std::string& english) {
    const int w = lattice_.Append();
    if (w < 0) {
        if (verbose_) out_ << "***** swlist overflow\n";
        return -1;
    }
    SourceWord& word = lattice_[w];
    const std::string surface = sentence_.sentence_chars.substr(
        2 * static_cast<std::size_t>(first), 2 * static_cast<std::size_t>(last - first + 1));
    std::strncpy(word.surface, surface.c_str(), sizeof word.surface - 1);
    // Lattice positions are 1-based while first and last are 0-based: characters 6 to 15 give
    // start 7 and length 10, so End() is 17, one past the last character.
    word.start = static_cast<std::uint8_t>(first + 1);
    word.length = static_cast<std::uint8_t>(last - first + 1);
    word.word_flags = sentence_.Flags(first);
    lattice_.SetTargetText(word, english + "\tnud\n");
    std::memcpy(word.category, kAlphaUnknown.data(), kAlphaUnknown.size() + 1);
    std::strcpy(word.pos, "MUD");
    std::strcpy(word.conj, "nil");
    // A word ending where the new one starts becomes its predecessor, one starting where it ends
    // its successor. Node 0 and the end node pass without a Live() check, but node 0 is never a
    // successor and the end node never a predecessor.
    for (int x = 0; x < w; ++x) {
        const SourceWord& other = lattice_[x];
        if (x != lattice_.end() && (x == 0 || other.Live()) && other.End() == word.start)
            lattice_.swlist_link(x, w);
        if ((x == lattice_.end() || other.Live()) && x != 0 && other.start == word.End())
            lattice_.swlist_link(w, x);
    }
    return w;
}

int KatakanaEstimation::estimate_katakana_words() {
    const int length = sentence_.Length();
    for (int open = 1; open < length; ++open) {
        if (sentence_.Char(open) != kOpenParen || !InKatakanaRun(sentence_.Char(open - 1)))
            continue;
        int runStart = open - 1;
        while (runStart > 0 && InKatakanaRun(sentence_.Char(runStart - 1))) --runStart;
        int close = open + 1;
        std::string letters;
        for (;
             close < length && (IsLetter(sentence_.Char(close)) || sentence_.Char(close) == kSpace);
             ++close)
            letters += FullWidthToAscii(sentence_.Char(close));
        // The scan stops at the first character that is neither letter nor space, so a digit
        // before the closing parenthesis rejects the candidate, as do empty or blank parentheses.
        if (sentence_.Char(close) != kCloseParen ||
            letters.find_first_not_of(' ') == std::string::npos)
            continue;
        std::string english = letters;
        // Matching and the esttw value use lower case, while letters keeps its case for the
        // translation. The cast matters because tolower is undefined for negative values other
        // than EOF.
        for (char& c : english) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string katakana = sentence_.sentence_chars.substr(
            2 * static_cast<std::size_t>(runStart), 2 * static_cast<std::size_t>(open - runStart));
        if (katakana_english_match(katakana, english) != 0) continue;
        const int word = AddLettersWord(open, close, "(" + letters + ")");
        if (word < 0) return -1;
        properties_.Set(word, "estkata",
                        std::to_string(runStart + 1) + " " + std::to_string(open - runStart));
        // Live words that overlap the run anywhere learn the English: with runStart 0 and open 6,
        // those with start up to 6 and End() above 1. The new word has the last index and stays
        // outside the loop.
        for (int w = 1; w < word; ++w) {
            const SourceWord& x = lattice_[w];
            if (w != lattice_.end() && x.Live() && x.start <= open && x.End() > runStart + 1)
                properties_.Set(w, "esttw", english);
        }
        open = close;
    }
    return 0;
}

int KatakanaEstimation::estimate_katakana_compounds() {
    const int length = sentence_.Length();
    for (int open = 1; open < length; ++open) {
        if (sentence_.Char(open) != kOpenParen || !IsLetter(sentence_.Char(open - 1))) continue;
        int lettersStart = open - 1;
        while (lettersStart > 0 && IsLetter(sentence_.Char(lettersStart - 1))) --lettersStart;
        int close = open + 1;
        while (close < length && InKatakanaRun(sentence_.Char(close))) ++close;
        if (close == open + 1 || sentence_.Char(close) != kCloseParen) continue;
        std::string letters;
        for (int n = lettersStart; n < open; ++n) letters += FullWidthToAscii(sentence_.Char(n));
        std::string english = letters;
        for (char& c : english) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string katakana = sentence_.sentence_chars.substr(
            2 * static_cast<std::size_t>(open + 1), 2 * static_cast<std::size_t>(close - open - 1));
        if (katakana_english_match(katakana, english) != 0) continue;
        // Converts a 0-based inclusive range to a 1-based start and exclusive end: letters 0 to 7
        // need start 1 and End() 9.
        const auto covers = [&](const SourceWord& x, int first, int last) {
            return x.Live() && x.start == first + 1 && x.End() == last + 2;
        };
        int lettersWord = 0;
        for (int w = 1; w < lattice_.count() && lettersWord == 0; ++w) {
            if (w != lattice_.end() && covers(lattice_[w], lettersStart, open - 1)) lettersWord = w;
        }
        if (lettersWord == 0) lettersWord = AddLettersWord(lettersStart, open - 1, letters);
        if (lettersWord < 0) return -1;
        // The value is the katakana's 1-based start and its length: open 8 and close 15 give "10
        // 6".
        properties_.Set(lettersWord, "estkata",
                        std::to_string(open + 2) + " " + std::to_string(close - open - 1));
        // Bounds must match exactly here, so katakana split over several words gets no esttw,
        // unlike in estimate_katakana_words.
        for (int w = 1; w < lattice_.count(); ++w) {
            if (w == lattice_.end()) continue;
            const SourceWord& x = lattice_[w];
            if (covers(x, open, open))
                properties_.Set(w, "estk", "l");
            else if (covers(x, close, close))
                properties_.Set(w, "estk", "r");
            else if (covers(x, open + 1, close - 1))
                properties_.Set(w, "esttw", english);
        }
        open = close;
    }
    return 0;
}

}  // namespace je
