#include "ej-engine/dictionary/inflected_forms.h"

#include <algorithm>
#include <cstdint>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"

namespace ej {

namespace {

enum class SearchedClass { None, Noun, Verb };

struct KindMark {
    SearchedClass searched;
    char letter;
    std::size_t position;
};

KindMark MarkOfKind(int kind) {
    switch (kind) {
        case 3:
            return {SearchedClass::Noun, 'P', 0};
        case 5:
        case 10:
        case 15:
            return {SearchedClass::Verb, '2', 1};
        case 6:
        case 11:
        case 16:
            return {SearchedClass::Verb, 'S', 0};
        case 7:
        case 12:
        case 17:
            return {SearchedClass::Verb, 'G', 2};
        case 8:
        case 13:
        case 18:
            return {SearchedClass::Verb, 'D', 3};
        default:
            return {SearchedClass::None, 0, 0};
    }
}

SearchedClass ClassOfFinePOS(const FinePOS_EX& finePOS) {
    const int code = finePOS.rep().GetPOSCode(finePOS.key());
    if (code >= kMaxSymbolIndex) return SearchedClass::None;
    const std::string_view name = GrammarSymbolName(code);
    if (name.starts_with("N")) return SearchedClass::Noun;
    if (name.starts_with("V")) return SearchedClass::Verb;
    return SearchedClass::None;
}

// Endings are tested at the end of the text without case, and never from the
// trail byte of a two-byte character.
bool EndsWith(std::string_view text, std::string_view ending) {
    return FindSJISSuffix(text, ending, SuffixCase::FoldWordToLower).has_value();
}

// The vowels of spelling: y is none (play, played; try, tried).
bool IsVowel(char c) {
    switch (ej::FoldAsciiLower(static_cast<unsigned char>(c))) {
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
            return true;
        default:
            return false;
    }
}
bool IsAsciiLetter(char c) {
    return ej::IsAsciiLower(ej::FoldAsciiLower(static_cast<unsigned char>(c)));
}

// The text after its last white space, in lower case.
std::string LastWordLower(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && !ej::IsAsciiSpace(static_cast<unsigned char>(text[start - 1]))) --start;
    return ej::LowerAscii(text.substr(start));
}

// A final y after a consonant becomes "ie" (fly, flies; carry, carried); after
// a vowel it stays (day, days). The u of "qu" is a consonant (soliloquies).
bool ConsonantBeforeY(std::string_view text) {
    if (!EndsWith(text, "y")) return false;
    const auto before = SJISSuffixStart(text, 2);
    if (!before || !IsAsciiLetter(text[*before])) return false;
    return !IsVowel(text[*before]) || EndsWith(text, "quy");
}

// Words in "o" after a consonant that take "es" (potatoes, goes); the others
// take "s" (photos, pianos), as does every "o" after a vowel (radios, zoos).
bool TakesOes(std::string_view text) {
    static constexpr std::string_view kWords[] = {
        "buffalo", "cargo",   "do",       "domino",  "echo", "embargo", "forego", "forgo",  "go",
        "hero",    "mango",   "mosquito", "motto",   "no",   "outdo",   "overdo", "potato", "redo",
        "tomato",  "tornado", "torpedo",  "undergo", "undo", "veto",    "volcano"};
    const std::string word = LastWordLower(text);
    for (std::string_view known : kWords)
        if (word == known) return true;
    return false;
}

// A word of one syllable that ends in one vowel and one consonant doubles the
// consonant before an ending that starts with a vowel (run, running; stop,
// stopped; quiz, quizzes), except w, x and y (snowed, fixed, played). Longer
// words are left alone: there doubling follows the stress (visited, admitted).
bool DoublesFinalConsonant(std::string_view text) {
    const std::string word = LastWordLower(text);
    std::size_t i = 0;
    while (i < word.size() && IsAsciiLetter(word[i]) && !IsVowel(word[i]))
        i += (word[i] == 'q' && i + 1 < word.size() && word[i + 1] == 'u') ? 2 : 1;
    if (i + 2 != word.size() || !IsVowel(word[i])) return false;
    const char last = word[i + 1];
    return IsAsciiLetter(last) && !IsVowel(last) && last != 'w' && last != 'x' && last != 'y';
}

std::string WithoutLast(const std::string& word, std::size_t count) {
    return word.substr(0, word.size() - count);
}

// The regular English inflection of a word (of the whole text for kinds
// outside 4 to 18); trailing white space is dropped first.
std::string InflectWord(std::string word, int kind) {
    while (!word.empty() && ej::IsAsciiSpace(static_cast<unsigned char>(word.back())))
        word.pop_back();
    if (word.empty()) return word;
    if (kind == 23) return "more " + word;
    if (kind == 24) return "most " + word;
    // One letter takes the plain ending.
    const bool oneLetter = word.size() < 2;
    switch (MarkOfKind(kind).letter) {
        case 'P':
        case 'S':
            if (oneLetter) return word + "s";
            if (ConsonantBeforeY(word)) return WithoutLast(word, 1) + "ies";
            if (EndsWith(word, "z") && DoublesFinalConsonant(word))
                return word + word.back() + "es";
            for (const char* ending : {"s", "x", "z", "ch", "sh"}) {
                if (EndsWith(word, ending)) return word + "es";
            }
            if (EndsWith(word, "o") && TakesOes(word)) return word + "es";
            return word + "s";
        case '2':
        case 'D':
            if (oneLetter) return word + "ed";
            if (EndsWith(word, "e")) return word + "d";
            if (ConsonantBeforeY(word)) return WithoutLast(word, 1) + "ied";
            if (DoublesFinalConsonant(word)) return word + word.back() + "ed";
            return word + "ed";
        case 'G':
            if (word.size() <= 2) return word + "ing";  // be, being
            if (EndsWith(word, "ie")) return WithoutLast(word, 2) + "ying";
            // The e stays after e, o and y: seeing, hoeing, dyeing.
            if (EndsWith(word, "e") && !EndsWith(word, "ee") && !EndsWith(word, "oe") &&
                !EndsWith(word, "ye"))
                return WithoutLast(word, 1) + "ing";
            if (DoublesFinalConsonant(word)) return word + word.back() + "ing";
            return word + "ing";
        default:
            return word;
    }
}

bool SameLetterIgnoringCase(char a, char b) {
    return ej::FoldAsciiLower(static_cast<unsigned char>(a)) ==
           ej::FoldAsciiLower(static_cast<unsigned char>(b));
}

// The letter in the case of another letter.
char WithCaseOf(char letter, char model) {
    const auto lower = ej::FoldAsciiLower(static_cast<unsigned char>(letter));
    if (ej::IsAsciiUpper(static_cast<unsigned char>(model)) && ej::IsAsciiLower(lower))
        return static_cast<char>(lower - ('a' - 'A'));
    return ej::IsAsciiLower(static_cast<unsigned char>(model)) ? static_cast<char>(lower) : letter;
}

}  // namespace

std::string RuleInflect(const std::string& word, int kind) {
    if (kind >= 4 && kind <= 18) {
        const auto space = std::find_if(word.begin(), word.end(), [](char c) {
            return ej::IsAsciiSpace(static_cast<unsigned char>(c));
        });
        return InflectWord(std::string(word.begin(), space), kind) + std::string(space, word.end());
    }
    return InflectWord(word, kind);
}

bool HasPrefix(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

std::string InflectedFormOfFinePOS(const FinePOS_EX& finePOS, const std::string& word, int kind) {
    const KindMark mark = MarkOfKind(kind);
    if (mark.searched == SearchedClass::None) return {};
    std::string best;
    int candidates = 0;
    for (auto it = finePOS.GetCFs(); !it.AtEnd(); it.Next()) {
        const FinePOS_EX member = it.Current();
        FeatureStrings features;
        member.rep().GetFeatureStrings(features, member.key());
        if (features[0].size() > mark.position && features[0][mark.position] == mark.letter) {
            std::string candidate = member.GetEntry().GetText();
            if (candidates++ == 0 || candidate.size() > best.size()) best = std::move(candidate);
        }
    }
    // Of several candidates the longest, unless the base word is as long.
    if (candidates > 1 && word.size() >= best.size()) return {};
    return best;
}

std::string ProposeInflectedForm(const std::string& word, int kind,
                                 const Dictionary_EX& dictionary) {
    const KindMark mark = MarkOfKind(kind);
    if (word.empty() || mark.searched == SearchedClass::None) return {};
    std::string best;
    int bestScore = -32768;
    for (auto entries = dictionary.LookupString(word); !entries.AtEnd(); entries.Next()) {
        const Entry_EX entry = entries.Current();
        for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Next()) {
            const FinePOS_EX f = it.Current();
            if (!SameFinePOS(f.rep().GetPrincipalFinePOS(f.key()), f)) continue;
            if (ClassOfFinePOS(f) != mark.searched) continue;
            std::string form = InflectedFormOfFinePOS(f, word, kind);
            if (form.empty()) continue;
            const int score = f.rep().GetFinePOSPValue(f.key());
            if (score > bestScore && SameLetterIgnoringCase(form[0], word[0])) {
                form[0] = WithCaseOf(form[0], word[0]);
                best = form;
                bestScore = score;
            }
        }
    }
    return best;
}

std::string CreateInflectedForm(const std::string& word, int kind,
                                const Dictionary_EX& dictionary) {
    const std::string proposal = ProposeInflectedForm(word, kind, dictionary);
    const bool wordHasSpace = word.find(' ') != std::string::npos;
    const bool proposalHasSpace = proposal.find(' ') != std::string::npos;
    if (proposal.empty() || wordHasSpace != proposalHasSpace) return RuleInflect(word, kind);
    return proposal;
}

}  // namespace ej
