/*
 * Builds the lists of parts of speech and of inflection codes that can be offered for a word, with
 * one choice marked as preferred where the word suggests it. Each result is a single string whose
 * parts are separated by control characters. A pair of 1 takes the Japanese side as the source,
 * and the other branches work from English. For parts of speech the longest fitting ending
 * decides, corrected by a check of verbs in る. For inflections the irregular forms are asked
 * first, then the letters in the word's dictionary entry, then its spelling.
 */
#include "je-engine/libs/pos-choices/choices.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "je-engine/rules/euc_text.h"

namespace je::choices {
namespace {

constexpr char kChoice = '\x11';
constexpr char kTargetChoice = '\x12';
// Marks the preferred choice inside a property group. The part-of-speech lists use kGroupEnd for
// that purpose instead, so a reader has to know which function made the string.
constexpr char kPreferred = '\x13';
constexpr char kGroupEnd = '\x14';
// The limits count bytes, and a Japanese character takes two of them.
constexpr std::size_t kPosNameLimit = 99;
constexpr std::size_t kPropertyLimit = 63;
constexpr std::size_t kTargetLimit = 255;

constexpr auto E = &EucLiteral;

// A row without endings fits any word. One with endings is offered only when the word ends in one
// of them.
struct PosRow {
    int number;
    const char* name;
    std::vector<const char*> endings;
};

// The order is the order of the offered list, and it settles ties: of two rows with equally long
// endings the earlier is preferred. The number selects the target set in target_pos, which is why
// the two rows numbered 8 lead to the same targets.
const std::vector<PosRow>& JapaneseRows() {
    static const std::vector<PosRow> rows = {
        {0, "名詞", {}},
        {1, "固有名詞", {}},
        {2, "サ変名詞", {}},
        {3, "動詞:五段", {"う", "く", "ぐ", "す", "つ", "ぬ", "ぶ", "む", "ゆ", "る"}},
        {4, "動詞:一段", {"る"}},
        {5, "動詞:サ変", {"する", "ずる"}},
        {6, "動詞:カ変", {"くる", "来る"}},
        {7, "形容詞", {"い"}},
        {8, "形容動詞", {"だ", "な"}},
        {8, "形容動詞:タルト型", {}},
        {9, "副詞", {}},
        {10, "接尾助数詞", {}},
        {11, "連体詞", {}},
        {12, "機能詞", {}},
    };
    return rows;
}

// The order settles ties here too. 勉強する fits Sm, Sa and S with the same four bytes, and Sm is
// preferred because it comes first.
const std::vector<PosRow>& InflectionRows() {
    static const std::vector<PosRow> rows = {
        {0, "_NULL_", {}},
        {1, "5", {"う", "く", "ぐ", "す", "つ", "ぬ", "ぶ", "む", "る"}},
        {2, "1", {"る"}},
        {3, "K", {"くる", "来る"}},
        {4, "Sm", {"する"}},
        {5, "Sa", {"する"}},
        {6, "S", {"する", "ずる"}},
        {7, "ky", {"い"}},
        {8, "kd", {"だ", "な"}},
        {9, "gaaru", {"がある", "のある"}},
        {10, "aru", {"ある", "有る", "在る"}},
        {11, "ganai", {"がない", "のない"}},
        {13, "nai", {"ない"}},
        {12, "shinai", {"ない"}},
        {14, "etc", {}},
    };
    return rows;
}

constexpr std::array<const char*, 10> kEnglishPos{"n",    "v",  "adj", "adv", "pre",
                                                  "prep", "sc", "vpt", "vpi", "S"};

bool EndsWith(std::string_view word, std::string_view tail) {
    // The length test has to come first, or the subtraction would wrap around for a word shorter
    // than the tail.
    return word.size() >= tail.size() && word.substr(word.size() - tail.size()) == tail;
}

// The longest of the row's endings that ends the word (0 when none), by the
// rule of whole words `whole` allows.
std::size_t Fitting(const PosRow& row, std::string_view word, bool whole) {
    std::size_t longest = 0;
    for (const char* ending : row.endings) {
        const std::string& e = E(ending);
        if (!EndsWith(word, e)) continue;
        // A word that consists of nothing but the ending has no stem, so it counts only where the
        // caller allows whole words.
        if (word.size() == e.size() && !whole) continue;
        longest = std::max(longest, e.size());
    }
    return longest;
}

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A reversed pattern against the end of the word: "C" a consonant, "V" a vowel.
bool EndMatches(std::string_view word, std::string_view reversed) {
    // Walks back from the last letter. "yC" fits "city", whose y follows the consonant t, but not
    // "boy", where a vowel comes before it.
    if (reversed.size() > word.size()) return false;
    for (std::size_t i = 0; i < reversed.size(); ++i) {
        // The word's letter is lowered, so the capitals C and V in a pattern cannot be mistaken
        // for letters of the word.
        const char c = Lower(word[word.size() - 1 - i]);
        const char p = reversed[i];
        // A hyphen or a digit is neither a consonant nor a vowel and so fits neither class.
        if (p == 'C' ? !(IsLetter(c) && !IsVowel(c)) : p == 'V' ? !IsVowel(c) : c != p)
            return false;
    }
    return true;
}

// The patterns are spelled backwards, and a rule applies as soon as one of them fits.
struct EndingRule {
    std::vector<const char*> patterns;
    const char* code;
};

std::string Join(const std::vector<std::string>& items, char separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? std::string(1, separator) : "") + items[i];
    return out;
}

std::string WordNumbered(std::string_view text, int number) {
    // Words are counted from 1 and separated by single blanks: number 2 of "give up" is "up", and
    // number 3 is empty. Two blanks in a row enclose an empty word, which counts.
    std::size_t at = 0;
    for (int n = 1; n < number; ++n) {
        const std::size_t blank = text.find(' ', at);
        if (blank == std::string_view::npos) return {};
        at = blank + 1;
    }
    const std::size_t end = text.find(' ', at);
    return std::string(text.substr(at, end == std::string_view::npos ? end : end - at));
}

// The label and the choices of a kind on each side.
struct KindChoices {
    const char* label;
    std::vector<const char*> target;
    std::vector<const char*> source;
};

// The Kind value is the index, without a range check, so the rows have to stand in the order of
// the enumeration and a new kind needs its row in the matching place.
const KindChoices& ChoicesOf(Kind kind) {
    static const std::array<KindChoices, 6> kinds{{
        {"複数形",
         {"S", "ES", "IES", "VES", "U", "_IREGULAR_", "O", "P"},
         {"s", "es", "x", "_IREGULAR_"}},
        {"所有格", {"'s", "'", "_NO_SPECIFY_"}, {}},
        {"三単現", {"S", "ES", "IES", "_IREGULAR_"}, {"s", "es", "_IREGULAR_"}},
        {"過過分",
         {"ED", "D", "IED", "KED", "Z", "_IREGULAR_"},
         {"_NO_SPECIFY_", "d", "_IREGULAR_"}},
        {"現在分", {"ING", "D", "YING", "Z", "KING"}, {"_NO_SPECIFY_", "d"}},
        {"比較", {"ER", "R", "M", "I", "F", "N", "_IREGULAR_"}, {"more", "er", "x", "_IREGULAR_"}},
    }};
    return kinds[kind];
}

// Accepts the short names offered by source_pos as well as the long ones offered by target_pos.
// Possessives exist only on the target side, and other parts of speech have no kinds at all.
std::vector<Kind> KindsOf(std::string_view englishPos, bool target) {
    if (englishPos == "n" || englishPos == "noun")
        return target ? std::vector<Kind>{kPlural, kPossessive} : std::vector<Kind>{kPlural};
    if (englishPos == "v" || englishPos == "verb") return {kThird, kPast, kIng};
    if (englishPos == "adj" || englishPos == "adv" || englishPos == "adjective" ||
        englishPos == "adverb")
        return {kComparison};
    return {};
}

// The group is the label, each choice behind its own mark, and then the preferred one behind
// another. Without a preference the last mark is left out too.
std::string Group(const char* label, const std::vector<const char*>& choices,
                  const std::string& preferred) {
    std::string group = E(label);
    for (const char* c : choices) group += kTargetChoice + std::string(c);
    if (!preferred.empty()) group += kPreferred + preferred;
    return group;
}

}  // namespace

// Tells verbs in る apart by what stands before it: 1 means 五段, 2 means 一段, and 0 leaves the
// decision to the caller's comparison of endings.
int verb_kind(std::string_view word) {
    if (!EndsWith(word, E("る"))) return 0;
    if (word.size() > 4) {
        for (const char* tail : {"えぐる", "くぐる", "さぐる", "すぐる", "たぐる", "なぐる",
                                 "はぐる", "めぐる", "もぐる", "勘ぐる"})
            if (EndsWith(word, E(tail))) return 1;
    }
    // Shorter than two characters, the word has nothing before its る to look at.
    if (word.size() < 4) return 0;
    // The characters that make a verb 一段 when they stand before る: 食べる has べ there and gives 2,
    // while 走る gives 0.
    static const std::string before =
        E("いえきぎけげせぜちてでにねびへべみめりれ化魁獲看観気居経見構似射煮取出消上寝診切着塗当得"
          "返暮落譬黴");
    const std::string_view previous = word.substr(word.size() - 4, 2);
    // Steps by whole two-byte characters. A plain search of the string could match the second byte
    // of one character together with the first byte of the next.
    for (std::size_t i = 0; i + 1 < before.size(); i += 2)
        if (previous == std::string_view(before).substr(i, 2)) return 2;
    return 0;
}

// V stands for a word that begins with a vowel sound and C for one that begins with a consonant
// sound, which decides between "an" and "a".
char article_choice(std::string_view word) {
    if (word.empty()) return 'C';
    std::size_t capitals = 0;
    while (capitals < word.size() && word[capitals] >= 'A' && word[capitals] <= 'Z') ++capitals;
    // A word of two or more capitals is taken as spelled out, so the name of its first letter
    // counts: "FBI" gives V because F is spoken with a vowel first, "UN" gives C. A single capital
    // goes through the ordinary rules.
    if (capitals >= 2 && capitals == word.size())
        return std::string_view("AEIOFHLMNRSX").find(word[0]) != std::string_view::npos ? 'V' : 'C';
    std::string lower(word);
    for (char& c : lower) c = Lower(c);
    if (lower[0] == 'a' || lower[0] == 'i') return 'V';
    if (IsVowel(lower[0])) {
        // Words that are written with a vowel but spoken with a consonant first. The stems are
        // prefixes, so "univ" makes "university" C, while "umbrella" matches none and stays V.
        for (const char* stem :
             {"eu",       "once", "one",  "ubiquit", "uk",    "unani", "unia", "unic", "unidimen",
              "unidirec", "unif", "unig", "unij",    "unila", "unili", "unio", "unip", "uniq",
              "unir",     "unis", "unit", "univ",    "ura",   "ure",   "uri",  "uro",  "usa",
              "use",      "usu",  "ute",  "uti",     "uto",   "uvu"})
            if (lower.starts_with(stem)) return 'C';
        return 'V';
    }
    if (lower[0] == 'h') {
        // An h is taken as a consonant except after these stems, where it is silent: "hourly"
        // gives V and "house" gives C.
        for (const char* stem : {"heir", "honest", "honor", "honour", "hotelier", "hour"})
            if (lower.starts_with(stem)) return 'V';
    }
    return 'C';
}

std::string ending_code(Kind kind, std::string_view word, bool sourceSide) {
    // The rules of a kind are tried from the top and the first fit wins, so the narrower pattern
    // has to come earlier. For kIng "lie" fits "ei" and gives YING; with "e" first it would give D
    // like "make". The text after the rules is the code for a word that fits none.
    static const std::map<Kind, std::pair<std::vector<EndingRule>, const char*>> target = {
        {kPlural,
         {{{{"s", "z", "hs", "hc", "oC"}, "ES"},
           {{"yC"}, "IES"},
           {{"f", "ef"}, "VES"},
           {{"x"}, "ES"}},
          "S"}},
        {kThird, {{{{"s", "z", "hs", "hc", "oC", "ht"}, "ES"}, {{"yC"}, "IES"}}, "S"}},
        {kIng, {{{{"ei"}, "YING"}, {{"e"}, "D"}, {{"CVC"}, "Z"}}, "ING"}},
        {kPast, {{{{"e"}, "D"}, {{"yC"}, "IED"}, {{"CVC"}, "Z"}}, "ED"}},
        {kComparison, {{{{"e"}, "R"}, {{"yC"}, "I"}, {{"CVC"}, "F"}}, "ER"}},
    };
    static const std::map<Kind, std::pair<std::vector<EndingRule>, const char*>> source = {
        {kPlural, {{{{"s", "z", "hs", "hc", "oC", "yC", "f", "ef"}, "es"}}, "s"}},
        {kThird, {{{{"s", "z", "hs", "hc", "oC", "yC"}, "es"}}, "s"}},
    };
    const auto& table = sourceSide ? source : target;
    const auto found = table.find(kind);
    // Possessives have no table on either side, and the source side has rules for plurals and
    // third persons only. The empty code tells the caller that spelling gives no preference.
    if (found == table.end()) return {};
    // Words under three bytes skip the rules and take the default of their kind.
    if (word.size() < 3) return found->second.second;
    for (const auto& rule : found->second.first)
        for (const char* pattern : rule.patterns)
            if (EndMatches(word, pattern)) return rule.code;
    return found->second.second;
}

// Returns the form, or two forms joined by a slash, and an empty string when there is no row. The
// third person, the ing form and the possessive are not looked up here, so they come back empty.
std::string irregular_form(Kind kind, std::string_view word, const IrregularForms& irregular) {
    // Plural rows are keyed by the word and "&"; a verb's and an adjective's by the word alone.
    const IrregularRow* row = nullptr;
    if (kind == kPlural) {
        row = irregular.Find(std::string(word) + '&');
    } else if (kind == kPast || kind == kComparison) {
        row = irregular.Find(word);
        // These kinds need both forms, as in "better/best"; a row with only one is treated as if
        // there were none.
        if (row && row->second.empty()) row = nullptr;
    }
    if (!row) return {};
    return row->second.empty() ? row->first : row->first + '/' + row->second;
}

// Takes the first line of the entry for the kind's part of speech and translates the first letter
// there that belongs to the kind. For a line "(vtSE" the t is skipped, kThird finds S, and kPast
// passes over S and gives ED for E.
std::string entry_letter_code(Kind kind, std::string_view entry, bool sourceSide) {
    // One letter serves both sides: the target and source columns give the code that each list of
    // choices uses for it.
    struct Letter {
        char letter;
        const char* target;
        const char* source;
    };
    static const std::vector<Letter> kPluralLetters{
        {'S', "S", "s"}, {'E', "ES", "es"}, {'I', "IES", "es"}, {'F', "VES", "es"},
        {'X', "U", "x"}, {'O', "O", "x"},   {'P', "P", "x"}};
    static const std::vector<Letter> kThirdLetters{
        {'S', "S", "s"}, {'H', "ES", "es"}, {'G', "IES", "es"}};
    static const std::vector<Letter> kIngLetters{{'I', "ING", "_NO_SPECIFY_"},
                                                 {'W', "D", "_NO_SPECIFY_"},
                                                 {'Y', "YING", "_NO_SPECIFY_"},
                                                 {'P', "Z", "d"},
                                                 {'B', "KING", "_NO_SPECIFY_"}};
    static const std::vector<Letter> kPastLetters{{'E', "ED", "_NO_SPECIFY_"},
                                                  {'D', "D", "_NO_SPECIFY_"},
                                                  {'Q', "IED", "_NO_SPECIFY_"},
                                                  {'O', "Z", "d"}};
    static const std::vector<Letter> kComparisonLetters{{'E', "ER", "er"},  {'R', "R", "er"},
                                                        {'M', "M", "more"}, {'I', "I", "er"},
                                                        {'O', "F", "er"},   {'X', "N", "x"}};
    const std::vector<Letter>* letters = nullptr;
    std::string_view line = "(n";
    switch (kind) {
        case kPlural:
            letters = &kPluralLetters;
            break;
        case kThird:
            letters = &kThirdLetters, line = "(v";
            break;
        case kIng:
            letters = &kIngLetters, line = "(v";
            break;
        case kPast:
            letters = &kPastLetters, line = "(v";
            break;
        case kComparison:
            letters = &kComparisonLetters, line = "(adj";
            break;
        default:
            // A possessive has no letters in an entry.
            return {};
    }
    for (std::size_t at = 0; at < entry.size();) {
        std::size_t end = entry.find('\n', at);
        if (end == std::string_view::npos) end = entry.size();
        const std::string_view text = entry.substr(at, end - at);
        // Without a final newline this goes past the end of the entry, which ends the loop.
        at = end + 1;
        if (!text.starts_with(line)) continue;
        // The rest of the part-of-speech name is in small letters and commas, so the inflection
        // letters start at the first other character.
        std::size_t i = line.size();
        while (i < text.size() && ((text[i] >= 'a' && text[i] <= 'z') || text[i] == ',')) ++i;
        // The sound and possessive letters stand among them; a digit or a
        // written-out form ends the letters.
        for (; i < text.size() && text[i] != '1' && text[i] != '/'; ++i)
            for (const Letter& l : *letters)
                if (text[i] == l.letter) return sourceSide ? l.source : l.target;
        // Only the first matching line counts; when it has no letter of this kind, later lines are
        // not consulted.
        return {};
    }
    return {};
}

int source_pos(int pair, std::string_view word, std::string& result) {
    result.clear();
    std::vector<std::string> listed;
    std::string preferred;
    if (pair == 1 && !word.empty()) {
        // A word that is itself an ending fits no row with endings, but 来る.
        bool isEnding = false;
        // Looks through all rows first, because a word such as する, being an ending itself, must
        // not be offered as a verb through the shorter る.
        for (const auto& row : JapaneseRows())
            for (const char* e : row.endings) isEnding = isEnding || word == E(e);
        // With 来る the whole word may fit, so the カ変 row matches four bytes and wins over the two
        // bytes of る in the 五段 and 一段 rows.
        const bool whole = word == E("来る");
        const int verb = verb_kind(word);
        std::size_t longest = 0;
        for (const auto& row : JapaneseRows()) {
            const std::size_t fit =
                row.endings.empty() ? 0 : (isEnding && !whole ? 0 : Fitting(row, word, whole));
            if (!row.endings.empty() && fit == 0) continue;
            listed.push_back(E(row.name));
            // Only a longer ending replaces the preference. Rows without endings fit with 0, so
            // they are listed but not preferred.
            if (fit > longest) longest = fit, preferred = E(row.name);
        }
        // Overrides the comparison of lengths, which cannot separate these two rows: for 食べる both
        // fit through る and 五段 would win by standing first, but べ makes it 一段.
        if (verb == 1) preferred = E("動詞:五段");
        if (verb == 2) preferred = E("動詞:一段");
    } else if (pair == 1) {
        // Without a word nothing can be ruled out, so every row is offered and none is preferred.
        for (const auto& row : JapaneseRows()) listed.push_back(E(row.name));
    } else {
        for (const char* name : kEnglishPos) listed.emplace_back(name);
    }
    // For 高い this gives the rows without endings and 形容詞, then kGroupEnd and 形容詞 once more as the
    // preferred one.
    result = Join(listed, kChoice);
    if (!preferred.empty()) result += kGroupEnd + preferred;
    return 0;
}

int target_pos(int pair, std::string_view sourcePos, std::string_view word, std::string& result) {
    result.clear();
    // The result is already cleared, so a caller that gets the error does not see an old list.
    if (sourcePos.size() > kPosNameLimit) return kErrorWord;
    if (pair == 1) {
        int number = -1;
        for (const auto& row : JapaneseRows())
            if (sourcePos == E(row.name)) number = row.number;
        // Indexed by the number of the Japanese row, so there has to be one set for each number
        // from 0 to 12.
        static const std::array<std::vector<const char*>, 13> kTargets{
            {{"noun"},
             {"noun"},
             {"noun", "verb", "adjective"},
             {"verb", "adjective"},
             {"verb", "adjective"},
             {"verb", "adjective"},
             {"verb", "adjective"},
             {"adjective", "verb"},
             {"adjective", "verb"},
             {"adverb"},
             {"quant"},
             {"adjective", "det"},
             {"function"}}};
        // An unknown name is not an error: the list stays empty and the call succeeds.
        if (number < 0) return 0;
        std::vector<std::string> listed(kTargets[number].begin(), kTargets[number].end());
        result = Join(listed, kTargetChoice);
        return 0;
    }
    const bool inflects = sourcePos == "v" || sourcePos == "adj" || sourcePos == "vpt" ||
                          sourcePos == "vpi" || sourcePos == "S";
    if (!inflects) {
        // English words of other parts of speech carry no Japanese inflection, and this is the
        // single choice they get.
        result = "_NULL_";
        return 0;
    }
    std::vector<std::string> listed;
    std::string preferred;
    std::size_t longest = 0;
    for (const auto& row : InflectionRows()) {
        const std::string_view name = row.name;
        if (name == "_NULL_") continue;
        // In these rows the ending may be the complete word, so ない is offered as nai, though not
        // as shinai, which has the same ending.
        const bool whole = name == "K" || name == "Sm" || name == "aru" || name == "nai";
        const std::size_t fit = row.endings.empty() ? 0 : Fitting(row, word, whole);
        if (!row.endings.empty() && fit == 0) continue;
        listed.emplace_back(name);
        if (fit > longest) longest = fit, preferred = name;
    }
    // As in source_pos, the check of the character before る overrules the length of the ending:
    // 食べる becomes 1 instead of 5.
    if (const int verb = verb_kind(word)) preferred = verb == 1 ? "5" : "1";
    result = Join(listed, kTargetChoice);
    if (!preferred.empty()) result += kGroupEnd + preferred;
    return 0;
}

int source_properties(int pair, std::string_view word, int wordNumber, std::string_view pos,
                      const IrregularForms& irregular, std::string& result, EntryLookup entries) {
    result.clear();
    // Inflections are asked only of the English side, so a Japanese source gives an empty result
    // and succeeds.
    if (pair != 0) return 0;
    if (pos.empty() || pos.size() > kPropertyLimit || word.size() > kPropertyLimit)
        return kErrorWord;
    // The two narrower verb names inflect like any verb, while KindsOf knows only "v" and "verb".
    const std::string_view englishPos = pos == "vpt" || pos == "vpi" ? "v" : pos;
    // In a phrase only the chosen word inflects; numbers below 1 mean the first word.
    const std::string one = WordNumbered(word, wordNumber < 1 ? 1 : wordNumber);
    // The lookup is optional. Without one the entry is empty and the letters give no preference.
    const std::string entry = entries ? entries(one) : std::string();
    std::vector<std::string> groups;
    for (Kind kind : KindsOf(englishPos, false)) {
        std::string preferred = irregular_form(kind, one, irregular);
        if (preferred.empty()) preferred = entry_letter_code(kind, entry, true);
        if (preferred.empty()) {
            preferred = ending_code(kind, one, true);
            // For past, ing and comparison the spelling rules have no source table, so the
            // preference is set here. "have" is named separately because irregular_form does not
            // cover the third person.
            if (kind == kPast || kind == kIng) preferred = "_NO_SPECIFY_";
            if (kind == kComparison) preferred = "more";
            if (kind == kThird && one == "have") preferred = "_IREGULAR_";
        }
        groups.push_back(Group(ChoicesOf(kind).label, ChoicesOf(kind).source, preferred));
    }
    result = Join(groups, kGroupEnd);
    return 0;
}

int target_properties(int pair, std::string_view sourceWord, std::string_view word, int wordNumber,
                      std::string_view pos, const IrregularForms& irregular, std::string& result,
                      EntryLookup entries) {
    result.clear();
    if (pair != 1) return 0;
    // Unlike source_properties this refuses an empty word, and it allows the target text up to 255
    // bytes. The part of speech may be empty, which leaves only the group for the article.
    if (sourceWord.size() > kPropertyLimit || pos.size() > kPropertyLimit ||
        word.size() > kTargetLimit || word.empty())
        return kErrorWord;
    const std::string one = WordNumbered(word, wordNumber < 1 ? 1 : wordNumber);
    std::vector<std::string> groups;
    // Comes first and for every part of speech, as the choice of the article does not depend on
    // inflection.
    groups.push_back(Group("発音", {"V", "C"}, std::string(1, article_choice(one))));
    const std::string entry = entries ? entries(one) : std::string();
    for (Kind kind : KindsOf(pos, true)) {
        const std::string form = irregular_form(kind, one, irregular);
        // The leading slash sets a written-out form apart from a code: "better/best" goes out as
        // "/better/best", while a regular word gets a code such as ER.
        std::string preferred = form.empty() ? entry_letter_code(kind, entry, false) : '/' + form;
        if (preferred.empty()) preferred = ending_code(kind, one, false);
        groups.push_back(Group(ChoicesOf(kind).label, ChoicesOf(kind).target, preferred));
    }
    // For the noun "city", with no irregular row and no entry, this holds three groups: the
    // article with C, the plural with IES, and the possessive without a preference.
    result = Join(groups, kGroupEnd);
    return 0;
}

}  // namespace je::choices
