#include "ej-engine/dictionary/inflected_forms.h"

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

bool IsVowel(char c) {
    c = static_cast<char>(ej::FoldAsciiLower(static_cast<unsigned char>(c)));
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}
bool EndsWith(const std::string& word, std::string_view ending) {
    return EndsWithSuffix(word, ending);
}
bool ConsonantBeforeY(const std::string& word) {
    return word.size() >= 2 && EndsWith(word, "y") && !IsVowel(word[word.size() - 2]);
}

// The regular English inflection of one word.
std::string InflectWord(const std::string& word, int kind) {
    if (word.empty()) return word;
    switch (MarkOfKind(kind).letter) {
        case 'P':
        case 'S':
            if (ConsonantBeforeY(word)) return word.substr(0, word.size() - 1) + "ies";
            for (const char* ending : {"s", "x", "z", "ch", "sh"}) {
                if (EndsWith(word, ending)) return word + "es";
            }
            return word + "s";
        case '2':
        case 'D':
            if (EndsWith(word, "e")) return word + "d";
            if (ConsonantBeforeY(word)) return word.substr(0, word.size() - 1) + "ied";
            return word + "ed";
        case 'G':
            if (EndsWith(word, "ie")) return word.substr(0, word.size() - 2) + "ying";
            if (EndsWith(word, "e") && !EndsWith(word, "ee") && word.size() > 2)
                return word.substr(0, word.size() - 1) + "ing";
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
        const auto space = word.find(' ');
        if (space != std::string::npos)
            return InflectWord(word.substr(0, space), kind) + word.substr(space);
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
